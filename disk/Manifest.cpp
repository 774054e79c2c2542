/*
 * Turns a manifest into a Disk and a list of problems with their lines. readDisk finds the folder
 * and loads the file; readManifest shields the text for toml++, parses it and lets a Reader walk
 * the root table. A text that cannot be shielded or parsed ends the work with one problem, while
 * the Reader goes on after a problem to gather the others. It writes straight into the caller's
 * Disk and list, and must read the font before the texts that are checked against it.
 */
#include "disk/Manifest.h"

#include "disk/DiskPath.h"
#include "disk/DiskText.h"
#include "disk/SkinCheck.h"
#include "disk/SmallFile.h"
#include "disk/TomlShield.h"
#include "tables/DiskTable.h"

#include <algorithm>
#include <toml++/toml.h>

namespace disk {

namespace fs = std::filesystem;

namespace {

const tables::DiskLimits& limits = tables::diskLimits;

int lineOf(const toml::node& node) {
    return static_cast<int>(std::max<toml::source_index>(node.source().begin.line, 1));
}

std::string typeInWords(toml::node_type type) {
    switch (type) {
    case toml::node_type::string:
        return "a text";
    case toml::node_type::integer:
        return "a whole number";
    case toml::node_type::floating_point:
        return "a number";
    case toml::node_type::boolean:
        return "true or false";
    case toml::node_type::array:
        return "a list";
    case toml::node_type::table:
        return "a table";
    default:
        return "a date or time";
    }
}

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// One manifest read: the problems found so far and the disk being filled.
class Reader {
  public:
    Reader(const fs::path& folder, Disk& disk, std::vector<Problem>& problems)
        : folder(folder), disk(disk), problems(problems) {}

    void read(const toml::table& root) {
        unknownKeys(root, {"title", "author", "scroller", "skin", "font", "tracks"},
                    "a disk has title, author, "
                    "scroller, skin, font and [[tracks]]");
        // An empty title is still a text, so text() returns true for it and it needs a check of
        // its own.
        if (text(root, "title", "the disk", true, disk.title)) {
            if (disk.title.empty()) problem(root["title"].node(), "the disk's title is empty");
            checkControl(root["title"].node(), "the disk's title", disk.title);
        }
        if (text(root, "author", "the disk", false, disk.author))
            checkControl(root["author"].node(), "the author", disk.author);
        std::string font;
        if (text(root, "font", "the disk", false, font))
            if (std::string what = fontSheetProblem(folder, font, disk.font); !what.empty()) {
                problem(root["font"].node(), what);
                // When the sheet could not even be loaded, disk.font is still empty and checkFont
                // would fall back on the built-in font, reporting characters that the disk's own
                // font may have.
                fontKnown = false;
            }
        if (text(root, "scroller", "the disk", false, disk.scroller))
            checkFont(root["scroller"].node(), "the scroller", disk.scroller);
        std::string skin;
        std::vector<std::string> warnings;
        if (text(root, "skin", "the disk", false, skin)) {
            for (std::string& what : skinProblems(folder, skin, disk.skin, warnings))
                problem(root["skin"].node(), what);
            // Warnings stay out of `problems`, so a disk with warnings alone still counts as
            // sound.
            for (std::string& what : warnings) disk.warnings.push_back({lineOf(*root["skin"].node()), what});
        }
        tracks(root);
    }

  private:
    const fs::path& folder;
    Disk& disk;
    std::vector<Problem>& problems;
    // False when the font sheet cannot be read: the texts are not checked against a font then.
    bool fontKnown = true;

    void problem(const toml::node* node, std::string what) {
        problems.push_back({node != nullptr ? lineOf(*node) : 1, std::move(what)});
    }

    // Looks at the keys of this one table, not at those of tables inside it, so track() calls it
    // again for its own table. The line told is that of the key, not of its value.
    void unknownKeys(const toml::table& table, std::initializer_list<std::string_view> known,
                     const char* hint) {
        for (auto&& [key, value] : table)
            if (std::find(known.begin(), known.end(), key.str()) == known.end())
                problems.push_back(
                    {static_cast<int>(std::max<toml::source_index>(key.source().begin.line, 1)),
                     "unknown key '" + std::string(key.str()) + "'; " + hint});
    }

    // The text at `key` of `table` into `out`; false (with the problem told) when it is missing
    // but `required`, or not a text.
    bool text(const toml::table& table, const char* key, const std::string& owner, bool required,
              std::string& out) {
        // `out` is written only on success. A missing optional key gives false without a problem,
        // so the callers' further checks run only on a text that is there.
        const toml::node* node = table.get(key);
        if (node == nullptr) {
            if (required) problem(&table, owner + " has no " + key);
            return false;
        }
        if (const toml::value<std::string>* value = node->as_string()) {
            out = value->get();
            return true;
        }
        problem(node, std::string(key) + " must be a text in quotes, not " + typeInWords(node->type()));
        return false;
    }

    void checkControl(const toml::node* node, const std::string& what, const std::string& value) {
        if (std::string reason = controlProblem(value); !reason.empty())
            problem(node, what + " has " + reason);
    }

    void checkFont(const toml::node* node, const std::string& what, const std::string& value) {
        if (!fontKnown) return;
        // Empty pixels mean that no font sheet was named; the built-in font is the measure then.
        const render::Font& font = disk.font.pixels.empty() ? render::builtInFont() : disk.font;
        if (std::string reason = fontProblem(value, font); !reason.empty())
            problem(node, what + ": " + reason);
    }

    // `what` names the text ("the title of track 2"); `place` where it is shown.
    void checkLength(const toml::node* node, const std::string& what, const std::string& value, int limit,
                     const char* place) {
        // Counts code points, since a byte count would refuse texts that fit: "ÄÖÜ" is 6 bytes but
        // 3 characters.
        const std::size_t length = characterCount(value);
        if (length > static_cast<std::size_t>(limit))
            problem(node, what + " has " + std::to_string(length) + " characters ('" + value + "'); " +
                              place + " shows " + std::to_string(limit));
    }

    void tracks(const toml::table& root) {
        const toml::node* node = root.get("tracks");
        if (node == nullptr) {
            problem(&root, "no tracks: a disk needs at least one [[tracks]] table");
            return;
        }
        const toml::array* list = node->as_array();
        // is_array_of_tables() is false for an empty array, so `tracks = []` is let through here
        // and told below as "0 tracks". Past this check every element is a table, which the
        // as_table() call in the loop relies on.
        if (list == nullptr || (!list->empty() && !list->is_array_of_tables())) {
            problem(node, "tracks must be [[tracks]] tables (file, title, description), not " +
                              (list == nullptr ? typeInWords(node->type()) : "a list of other values"));
            return;
        }
        const std::size_t count = list->size();
        // Too many tracks are told at the first surplus one: with a maximum of 99, index 99 is the
        // 100th track. An empty list has no element to point at, so the list's own line is used.
        if (count < static_cast<std::size_t>(limits.minTracks) ||
            count > static_cast<std::size_t>(limits.maxTracks))
            problem(count == 0 ? node : list->get(static_cast<std::size_t>(limits.maxTracks)),
                    plural(count, "track") + "; a disk has " + std::to_string(limits.minTracks) + " to " +
                        std::to_string(limits.maxTracks));
        for (std::size_t i = 0; i < count; ++i) track(*list->get(i)->as_table(), static_cast<int>(i + 1));
    }

    void track(const toml::table& table, int number) {
        Track track;
        track.line = lineOf(table);
        const std::string owner = "track " + std::to_string(number);
        unknownKeys(table, {"file", "title", "description"}, "a track has file, title and description");
        if (text(table, "file", owner, true, track.file)) {
            std::string reason;
            // The order counts: regularFileProblem needs the path that resolveInside fills in. Its
            // result replaces `reason`, empty when the file is good, so a file gives one problem
            // at most.
            if (!resolveInside(disk.folder, track.file, track.path, reason) ||
                !(reason = regularFileProblem(track.path, track.file)).empty())
                problem(table.get("file"), reason);
        }
        if (text(table, "title", owner, true, track.title)) {
            const toml::node* node = table.get("title");
            if (track.title.empty()) problem(node, "the title of " + owner + " is empty");
            checkLength(node, "the title of " + owner, track.title, limits.titleCharacters, "the list");
            checkFont(node, "the title of " + owner, track.title);
        }
        description(table, owner, track.description);
        // A track with problems is kept too, so disk.tracks has one entry for each table, in the
        // manifest's order, even past the maximum.
        disk.tracks.push_back(std::move(track));
    }

    void description(const toml::table& table, const std::string& owner, std::vector<std::string>& lines) {
        const toml::node* node = table.get("description");
        if (node == nullptr) return;
        const toml::array* list = node->as_array();
        if (list == nullptr) {
            problem(node, "description must be a list of texts ([\"LINE\", ...]), not " +
                              typeInWords(node->type()));
            return;
        }
        // A surplus is told once for the whole list; the lines past the limit are still checked
        // and kept.
        if (list->size() > static_cast<std::size_t>(limits.descriptionLines))
            problem(node, "the description of " + owner + " has " + plural(list->size(), "line") +
                              "; the strip shows " + std::to_string(limits.descriptionLines));
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::node* line = list->get(i);
            const std::string which = "line " + std::to_string(i + 1) + " of the description of " + owner;
            if (!line->is_string()) {
                problem(line, which + " must be a text in quotes, not " + typeInWords(line->type()));
                continue;
            }
            lines.push_back(line->as_string()->get());
            checkLength(line, which, lines.back(), limits.descriptionCharacters, "the strip");
            checkFont(line, which, lines.back());
        }
    }
};

} // namespace

bool readManifest(std::string_view text, const fs::path& folder, Disk& disk, std::vector<Problem>& problems) {
    disk = Disk{};
    disk.folder = folder;
    problems.clear();
    std::string shielded, reason;
    if (int line = 1; !shieldForToml(text, shielded, line, reason)) {
        problems.push_back({line, reason});
        return false;
    }
    // Shielding replaces characters within a line and neither adds nor drops a line break, so the
    // lines toml++ counts are those of the manifest.
    toml::parse_result parsed = toml::parse(shielded, std::string_view(tables::manifestName));
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        problems.push_back({static_cast<int>(std::max<toml::source_index>(error.source().begin.line, 1)),
                            "not valid TOML: " + std::string(error.description())});
        return false;
    }
    Reader(folder, disk, problems).read(parsed.table());
    // The Reader finds problems key by key, not line by line. The stable sort keeps those of one
    // line in the order they were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return problems.empty();
}

bool readDisk(const fs::path& where, Disk& disk, std::vector<Problem>& problems) {
    std::error_code error;
    fs::path folder = where;
    // A path to the manifest itself stands for its folder. A bare "disk.toml" has an empty parent,
    // which becomes "." below. A folder that happens to have this name is still taken as the
    // folder.
    if (!fs::is_directory(where, error) && where.filename() == tables::manifestName)
        folder = where.parent_path();
    // This call sets `error` afresh, so a failure of is_directory above does not count as one
    // here.
    folder = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, error);
    std::string text, reason;
    if (error ||
        !readSmallFile(folder / tables::manifestName, tables::diskLimits.maxManifestBytes, text, reason)) {
        // readManifest, which resets the disk and the problems, is not reached on this way out, so
        // both are set here.
        disk = Disk{};
        disk.folder = folder;
        problems = {{1, "cannot be read: " + (error ? error.message() : reason)}};
        return false;
    }
    return readManifest(text, folder, disk, problems);
}

} // namespace disk
