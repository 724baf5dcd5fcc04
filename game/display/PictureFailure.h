#pragma once
// The one box of a picture file that could not be made into a surface.

// Shows "%s の読み込みに失敗！" with what is wrong with the file (missing, of a format that is not
// read, damaged; or, for a file that reads, that its surface could not be made) and writes it to
// the report log. With bOncePerRun a file already told in this run is only written to the error
// log: a stage that starts again, or a picture loaded for several surfaces, brings no second box.
void TellPictureFailure(const char* lpFile, bool bOncePerRun);
// Forgets the files told once per run.
void ForgetToldPictures();
