// Writes packed archives (".pf") in the older game's layout, for tests, tools and
// the sample data: file contents first, then the entry table, then its position.
// Files are kept in memory until build(); an archive is small enough for that.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PFWriter
{
public:
    // One entry of the table exactly as it is stored; tests build hostile tables from these.
    struct RawEntry
    {
        std::string name;
        uint32_t next = 0xFFFFFFFF;
        uint32_t child = FileChild;
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    static constexpr uint32_t FileChild = 0xFFFFFFFF;
    static constexpr uint32_t NoEntry = 0xFFFFFFFF;
    static constexpr uint32_t EmptyFolder = 0xFFFFFFFE;

    PFWriter();
    ~PFWriter();

    // folder: path of folders from the root, parts separated by "/" or "\"; "" is the root.
    void addFile(const std::string& folder, const std::string& name, const std::string& bytes);
    void addFolder(const std::string& folder);

    // The entry table and the content area (files from offset 4 on, never at 0).
    void layout(std::vector<RawEntry>& entries, std::string& contents) const;

    std::string build() const;
    bool writeFile(const std::string& path) const;

    // Content area, a skipped 32-bit word, the entries, and the table's position.
    static std::string serialize(const std::vector<RawEntry>& entries, const std::string& contents);

private:
    struct Node;
    Node& folderNode(const std::string& folder);

    std::unique_ptr<Node> mRoot;
};
