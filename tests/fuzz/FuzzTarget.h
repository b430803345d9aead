// What every fuzz target of the readers defines: the entry libFuzzer calls with
// one input, and the seed inputs (made with the project's own writers) that the
// replay runner and a fuzzing session start from. See tests/fuzz/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Well-formed inputs the reader accepts; each should reach most of its paths.
std::vector<std::string> kwFuzzSeeds();

// The engine log the readers write to, made once, writing nowhere: errors are
// expected on every hostile input and must not slow the run down.
void kwFuzzQuietEngine();

class PFLoader;

// A scratch user folder, one per process, removed at exit; files written with
// kwFuzzWriteUserFile are found there by the user file access and the directory
// route of PFLoader (<dir>/kartwell/<name>).
const std::string& kwFuzzUserDir();
void kwFuzzWriteUserFile(const std::string& name, const std::string& bytes);

// Writes bytes as the archive file "fuzz.pf" of the scratch user folder and opens it through the directory route: the
// loader's init result. Readers that take their file from an archive use it with
// an archive made by PFWriter around the fuzzed file.
bool kwFuzzOpenArchive(PFLoader& loader, const std::string& archiveBytes);
