/*
 * Builds packed archives in memory, then lays them out as the archive's entry table. addFile() and
 * addFolder() grow a tree of nodes under a root named ".". layout() walks that tree breadth first:
 * each folder's children get consecutive entries linked by next, and file bytes are appended to
 * the content area. serialize() writes the result. build() and writeFile() run layout() and then
 * serialize() on the tree as it stands.
 */
#include "PFWriter.h"

#include "BinaryWriter.h"

#include <deque>
#include <fstream>

// A folder or a file of the tree being built. Files keep their bytes; folders keep their children
// in the order they were first added. Each node is owned by its parent.
struct PFWriter::Node
{
    std::string name;
    bool isFile = false;
    std::string bytes;
    std::vector<std::unique_ptr<Node>> children;
};

PFWriter::PFWriter() : mRoot(std::make_unique<Node>())
{
    mRoot->name = ".";
}

PFWriter::~PFWriter() = default;

// Walks the path from the root one part at a time, creating each missing folder, and returns the
// last one. Either slash separates parts, and empty parts are skipped, so "a//b/" and "a\b" reach
// the same folder. Only folders are matched, so a file and a folder may share a name.
PFWriter::Node& PFWriter::folderNode(const std::string& folder)
{
    Node* node = mRoot.get();
    std::string part;
    auto descend = [&]() {
        if(part.empty())
            return;
        Node* found = nullptr;
        for(auto& child : node->children)
            if(!child->isFile && child->name == part)
                found = child.get();
        if(!found)
        {
            node->children.push_back(std::make_unique<Node>());
            found = node->children.back().get();
            found->name = part;
        }
        node = found;
        part.clear();
    };
    for(char c : folder)
    {
        if(c == '/' || c == '\\')
            descend();
        else
            part += c;
    }
    // The part after the last separator has no separator to trigger descend, so it is handled
    // here.
    descend();
    return *node;
}

// A file whose name already exists in that folder gets its bytes replaced and keeps its place in
// the order.
void PFWriter::addFile(const std::string& folder, const std::string& name, const std::string& bytes)
{
    Node& parent = folderNode(folder);
    for(auto& child : parent.children)
    {
        if(child->isFile && child->name == name)
        {
            child->bytes = bytes;
            return;
        }
    }
    parent.children.push_back(std::make_unique<Node>());
    Node& file = *parent.children.back();
    file.name = name;
    file.isFile = true;
    file.bytes = bytes;
}

void PFWriter::addFolder(const std::string& folder)
{
    folderNode(folder);
}

void PFWriter::layout(std::vector<RawEntry>& entries, std::string& contents) const
{
    // Entry 0 is the root ".", whose child 0 makes the reader start at entry 1.
    // Each folder's children then stand together, linked by next, breadth first.
    entries.assign(1, RawEntry{".", NoEntry, 0, 0, 0});
    contents.assign(4, '\0');

    std::deque<std::pair<const Node*, size_t>> pending{{mRoot.get(), 0}};
    while(!pending.empty())
    {
        auto [folder, folderIndex] = pending.front();
        pending.pop_front();
        // A folder without children gets EmptyFolder. The root keeps child 0 even when it is
        // empty, so an empty archive holds only the root entry.
        if(folder->children.empty())
        {
            if(folderIndex != 0)
                entries[folderIndex].child = EmptyFolder;
            continue;
        }
        // Example: a root holding folder "a" and then file "f" gives "a" entry 1 with next 2, and
        // "f" entry 2 with next NoEntry. The children of "a" start after them.
        const size_t first = entries.size();
        if(folderIndex != 0)
            entries[folderIndex].child = static_cast<uint32_t>(first);
        for(size_t i = 0; i < folder->children.size(); ++i)
        {
            const Node& node = *folder->children[i];
            RawEntry entry;
            entry.name = node.name;
            entry.next = (i + 1 < folder->children.size()) ? static_cast<uint32_t>(first + i + 1) : NoEntry;
            if(node.isFile)
            {
                entry.child = FileChild;
                entry.offset = static_cast<uint32_t>(contents.size());
                entry.size = static_cast<uint32_t>(node.bytes.size());
                contents += node.bytes;
            }
            else
            {
                // The subfolder's child index is not known yet. Its entry index is queued, and the
                // queue fills it in after every folder queued earlier.
                pending.emplace_back(&node, entries.size());
            }
            entries.push_back(entry);
        }
    }
}

std::string PFWriter::build() const
{
    std::vector<RawEntry> entries;
    std::string contents;
    layout(entries, contents);
    return serialize(entries, contents);
}

bool PFWriter::writeFile(const std::string& path) const
{
    const std::string bytes = build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Returns false if the file could not be opened or written.
    return static_cast<bool>(out);
}

std::string PFWriter::serialize(const std::vector<RawEntry>& entries, const std::string& contents)
{
    BinaryWriter out;
    out.bytes(contents);
    // The table position is the offset of the zero word, which follows the contents directly.
    const uint32_t tablePosition = static_cast<uint32_t>(contents.size());
    out.u32(0);
    for(const RawEntry& entry : entries)
    {
        out.bytes(entry.name);
        out.u8(0);
        out.u32(entry.next);
        out.u32(entry.child);
        // Only entries whose child is FileChild carry offset, size and two zero bytes; folder
        // entries end after child.
        if(entry.child == FileChild)
        {
            out.u32(entry.offset);
            out.u32(entry.size);
            out.u16(0);
        }
    }
    out.u32(tablePosition);
    return out.str();
}
