// Resource ids of the editor's character, block and item data windows and their condition dialogs (resources/EditorChara.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_CHARA_RESOURCE_H
#define KESTREL_EDITOR_CHARA_RESOURCE_H

#endif
