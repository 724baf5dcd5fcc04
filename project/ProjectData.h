#pragma once
// The load and save of a whole project: every file of data\ that the global records hold. Both
// programs load a project through LoadProjectData; the editor saves through SaveProjectData.
#include <map>
#include <string>
#include <vector>

#include "common/HeldFiles.h"

// Reads the project files in the order that keeps references valid: the database, System data
// (its music indexes point into the database), the common palette, the world map, the project
// options, the common variable names (then exactly kGValCount names). At the first file that cannot
// be read the failure is reported (ReportLoadFailure with its path) and 0 returned: the records read
// before keep what they read, that record and the later ones their previous values. 1 when every
// file was read.
int LoadProjectData();
// Writes the same files in the same order. A file that cannot be written does not stop the others
// (its previous file stays as it was). 1 when every file was written; otherwise 0, and the paths of
// the files that were not written are appended to lpFailedPaths when given.
int SaveProjectData(std::vector<std::string>* lpFailedPaths = nullptr);
// The files LoadProjectData reads, each with its stamp (common/HeldFiles.h) by its path: taken
// before the load, so that a file another program writes while the project loads counts as changed
// on disk since the editor read it.
typedef std::map<std::string, FileStamp> ProjectFileStamps;
ProjectFileStamps StampProjectFiles();
// Notes every file LoadProjectData reads as held by the editor, with the values its record holds
// now and the stamp it had before the load (read; a file missing there has its stamp now): from
// then on each is written only with a change of the editor's own, and not over a change another
// program made on disk since without a question. The editor calls it right after its project load.
void NoteProjectFilesHeld(const ProjectFileStamps& read);
