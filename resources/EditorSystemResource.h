// Resource ids of the editor's System settings sheet and its pages (resources/EditorSystem.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_SYSTEM_RESOURCE_H
#define KESTREL_EDITOR_SYSTEM_RESOURCE_H

#endif
