// Resource ids of the editor's world map window and its dialogs (resources/EditorWorld.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_WORLD_RESOURCE_H
#define KESTREL_EDITOR_WORLD_RESOURCE_H

#endif
