// Resource ids of the editor's condition chooser, condition kind and key condition dialogs (resources/EditorCond.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_COND_RESOURCE_H
#define KESTREL_EDITOR_COND_RESOURCE_H

#endif
