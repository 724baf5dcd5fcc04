// Resource ids of the editor's flow command dialogs (resources/EditorFlow.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_FLOW_RESOURCE_H
#define KESTREL_EDITOR_FLOW_RESOURCE_H

#endif
