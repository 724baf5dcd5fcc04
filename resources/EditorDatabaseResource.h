// Resource ids of the editor's database window and System settings sheet (resources/EditorDatabase.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_DATABASE_RESOURCE_H
#define KESTREL_EDITOR_DATABASE_RESOURCE_H

#endif
