// kestrel_sample: writes the sample project.
//   kestrel_sample FOLDER                 the whole project into FOLDER
//   kestrel_sample --empty FOLDER         the project a user starts from (default\ only) into FOLDER
//   kestrel_sample --song-wavs FOLDER     every song as a 16-bit WAV (the sources of the Oggs) into
//                                         the existing FOLDER, named like its Ogg (Title.wav, ...)
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/sample/IndexImage.h"
#include "tools/sample/SampleMusic.h"
#include "tools/sample/SampleProject.h"
#include "tools/sample/SampleSounds.h"

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--song-wavs") == 0) {
        for (const SampleSong& song : SampleSongs()) {
            std::string name = song.lpOggPath;
            name = name.substr(name.rfind('\\') + 1);
            const std::string path = std::string(argv[2]) + "\\" + name.substr(0, name.rfind('.')) + ".wav";
            if (!WriteBytesToFile(path, WavBytes(RenderSong(song.lpMidiPath), 16))) {
                std::fprintf(stderr, "kestrel_sample: cannot write %s\n", path.c_str());
                return 1;
            }
        }
        return 0;
    }
    const bool bEmpty = argc == 3 && std::strcmp(argv[1], "--empty") == 0;
    if (!bEmpty && (argc != 2 || argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: kestrel_sample FOLDER | --empty FOLDER | --song-wavs FOLDER\n");
        return 2;
    }
    const std::string error = bEmpty ? WriteEmptyProject(argv[2]) : WriteSampleProject(argv[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "kestrel_sample: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
