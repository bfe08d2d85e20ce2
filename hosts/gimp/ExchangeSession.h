#pragma once

#include "hosts/gimp/GimpExchangeFormat.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet::gimp
{
/** The private exchange folder $XDG_DATA_HOME/NuvoraCommon (mode 0700, this
    user's, no link), held open so that every file is made and read relative
    to the folder that was checked. */
class ExchangeFolder
{
public:
    /** $XDG_DATA_HOME (or ~/.local/share) + "/NuvoraCommon", created when missing. */
    static std::filesystem::path defaultPath();
    static std::optional<ExchangeFolder> open (const std::filesystem::path& folder, std::string& error);

    ExchangeFolder (ExchangeFolder&& other) noexcept;
    ExchangeFolder& operator= (ExchangeFolder&&) = delete;
    ~ExchangeFolder();

    /** Only one session at a time: both would use the same files. False when
        another process holds the folder. */
    bool tryLock();

    /** Removes the four exchange files (a leftover is never read). */
    void removeExchangeFiles();

    /** A new file (O_EXCL, mode 0600) holding bytes. */
    bool writeNewFile (const char* name, const std::vector<uint8_t>& bytes, std::string& error);

    /** A regular file of this user's, at most maxBytes long. */
    std::optional<std::vector<uint8_t>> readFile (const char* name, size_t maxBytes, std::string& error) const;

    /** Whether ".NuvoData.dat" holds the applied marker. */
    bool holdsAppliedMarker() const;

    const std::filesystem::path& path() const { return folderPath; }

private:
    ExchangeFolder (std::filesystem::path path, int descriptor) : folderPath (std::move (path)), fd (descriptor) {}

    std::filesystem::path folderPath;
    int fd = -1;
};

/** How a session ended. */
struct SessionOutcome
{
    enum class Kind
    {
        applied,       // the result is in `result`
        notApplied,    // the program ended without a result: `message` says why
        failed         // the session could not run or its result was unusable
    };
    Kind kind = Kind::failed;
    std::string message;
    Result result;
};

/** The program: "quillet-art" in the plug-in's own folder, else on PATH. */
std::optional<std::filesystem::path> findProgram (const std::filesystem::path& pluginFolder, const char* pathVariable);

/** One round trip: writes the request (and, for a replay, the action data),
    makes the flag file, starts `program Photoshop`, calls tick about ten
    times a second while it waits for the applied marker or the program's
    end, and reads the result. The exchange files are removed in every
    outcome. */
SessionOutcome runSession (ExchangeFolder& folder, const std::filesystem::path& program, const RequestImage& image,
                           const std::optional<std::string>& replayActionData, const std::function<void()>& tick);
} // namespace quillet::gimp
