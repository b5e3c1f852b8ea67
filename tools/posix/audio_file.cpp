/*
 * Reads and writes audio files through libsndfile and picks the written format from the file
 * extension. AudioReader opens the input and refuses anything that is not mono or stereo, or that
 * has no sample rate or no frames. It then hands out blocks as separate left and right arrays,
 * with a mono channel repeated on both. AudioWriter always writes stereo into a hidden temporary
 * file in the destination folder; write() interleaves each block, and only commit() closes that
 * file and renames it onto the final path. A writer destroyed without commit() removes the
 * temporary file, so a failed render leaves no partial output.
 */
#include "tools/audio_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sndfile.h>
#include <stdexcept>
#include <unistd.h>

namespace tarvokin {
namespace {

// The extension comes back from std::filesystem with its dot, e.g. ".wav", or empty when there is
// none; lower-casing it lets "OUT.WAV" and "out.wav" pick the same format.
std::string lowerExtension(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Returns a libsndfile major format OR'd with a sample encoding, or 0 for an extension not listed
// here; audioFormatName and AudioWriter both treat 0 as an unknown file type.
int formatFor(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == ".wav") {
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT; // the plug-in's samples, unrounded
    }
    if (extension == ".flac") {
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    }
    if (extension == ".aiff" || extension == ".aif") {
        return SF_FORMAT_AIFF | SF_FORMAT_PCM_24;
    }
    return 0;
}

} // namespace

std::string audioFormatName(const std::string& path) {
    // Masking off the encoding bits leaves only the container type. An unknown extension gives 0,
    // which falls to default and returns an empty string, the check render makes before opening
    // anything.
    switch (formatFor(path) & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
        return "WAV 32-bit float";
    case SF_FORMAT_FLAC:
        return "FLAC 24-bit";
    case SF_FORMAT_AIFF:
        return "AIFF 24-bit";
    default:
        return {};
    }
}

AudioReader::AudioReader(const std::string& path) : filePath(path) {
    SF_INFO info{};
    sndFile = sf_open(path.c_str(), SFM_READ, &info);
    if (sndFile == nullptr) {
        std::error_code error;
        // libsndfile's own message names no cause for a missing file, so the file's existence is
        // checked to report that case; a failed check counts as not existing.
        const bool exists = std::filesystem::exists(path, error);
        throw std::runtime_error("cannot read " + path + ": " +
                                 (exists ? sf_strerror(nullptr) : "no such file"));
    }
    framesPerSecond = info.samplerate;
    channelCount = info.channels;
    frameCount = info.frames;
    std::string problem;
    // Checked in this order and only the first problem is reported, e.g. a 6-channel file is
    // refused for its channel count whatever else is wrong with it.
    if (channelCount < 1 || channelCount > 2) {
        problem = std::to_string(channelCount) + " channels (only mono and stereo are rendered)";
    } else if (framesPerSecond <= 0) {
        problem = "no sample rate";
    } else if (frameCount <= 0) {
        problem = "no audio frames";
    }
    if (!problem.empty()) {
        // A constructor that throws never runs the destructor, so the handle is closed here and
        // set to null.
        sf_close(sndFile);
        sndFile = nullptr;
        throw std::runtime_error("cannot render " + path + ": " + problem);
    }
}

AudioReader::~AudioReader() {
    if (sndFile != nullptr) {
        sf_close(sndFile);
    }
}

int AudioReader::read(float* left, float* right, int maxFrames) {
    // Holds maxFrames frames of every channel, e.g. 512 stereo frames need 1024 floats.
    interleaved.resize(static_cast<std::size_t>(maxFrames) * channelCount);
    const sf_count_t got = sf_readf_float(sndFile, interleaved.data(), maxFrames);
    // A return of 0 means end of file unless sf_error reports an error; the caller's loop stops
    // when it gets 0.
    if (got < 0 || (got == 0 && sf_error(sndFile) != SF_ERR_NO_ERROR)) {
        throw std::runtime_error("cannot read " + filePath + ": " + sf_strerror(sndFile));
    }
    for (sf_count_t i = 0; i < got; ++i) {
        left[i] = interleaved[i * channelCount];
        right[i] = interleaved[i * channelCount + channelCount - 1]; // mono: the same sample
    }
    return static_cast<int>(got);
}

AudioWriter::AudioWriter(const std::string& path, int sampleRate) : filePath(path) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = formatFor(path);
    if (info.format == 0) {
        throw std::runtime_error("cannot write " + path +
                                 ": unknown file type (use .wav, .flac, .aiff or .aif)");
    }
    // Same folder, so the final rename stays on one file system.
    const std::filesystem::path final(path);
    // Appended piece by piece: GCC 12's -Wrestrict misreads "." + string at -O3.
    std::string hidden = ".";
    hidden += final.filename().string();
    hidden += ".partial-";
    hidden += std::to_string(static_cast<long>(getpid()));
    // E.g. out/song.wav is written as out/.song.wav.partial-1234 until commit(); the process ID
    // keeps two renders to the same target apart.
    temporaryPath = (final.parent_path() / hidden).string();
    sndFile = sf_open(temporaryPath.c_str(), SFM_WRITE, &info);
    if (sndFile == nullptr) {
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // Float data beyond full scale is clipped by the integer formats, not wrapped.
    sf_command(sndFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioWriter::~AudioWriter() {
    if (sndFile != nullptr) {
        sf_close(sndFile);
    }
    // temporaryPath is cleared only after a successful commit(), so in every other case the
    // unfinished file is deleted here.
    if (!temporaryPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporaryPath, ignored);
    }
}

void AudioWriter::write(const float* left, const float* right, int frames) {
    interleaved.resize(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    // A short write counts as a failure; left and right must each hold at least frames samples.
    if (sf_writef_float(sndFile, interleaved.data(), frames) != frames) {
        throw std::runtime_error("cannot write " + filePath + ": " + sf_strerror(sndFile));
    }
}

void AudioWriter::commit() {
    // Closing flushes the encoder, so its result decides whether the file is complete; the handle
    // is set to null first so the destructor does not close it a second time.
    const int closed = sf_close(sndFile);
    sndFile = nullptr;
    if (closed != 0) {
        throw std::runtime_error("cannot write " + filePath + ": " + sf_error_number(closed));
    }
    std::error_code error;
    // An existing file at filePath is replaced. On failure temporaryPath is still set, so the
    // destructor removes the temporary file.
    std::filesystem::rename(temporaryPath, filePath, error);
    if (error) {
        throw std::runtime_error("cannot write " + filePath + ": " + error.message());
    }
    temporaryPath.clear();
}

} // namespace tarvokin
