#include "formats/TRALoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    uint32_t u32At(const std::string& bytes, size_t at)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    }
}

bool TRALoader::load(FileView& view, std::shared_ptr<Ogre::Image>& image) const
{
    if(!view.isOpen())
        return false;
    uint32_t marker = 0, rows = 0, columns = 0;
    view.readU32(marker);
    view.readU32(rows);
    view.readU32(columns);
    if(view.hasFailed() || marker != 0 || rows == 0 || columns == 0 || rows > MaxCells || columns > MaxCells)
    {
        logCritical("TRALoader::load",
                    view.getName() + ": not a terrain map of 1 to " + std::to_string(MaxCells) + " rows and columns");
        return false;
    }

    const size_t cellBytes = size_t(rows) * columns / 2;
    std::vector<uint8_t> cells(cellBytes, 0);
    const size_t present = std::min(cellBytes, view.remaining());
    view.read(cells.data(), present);
    if(present < cellBytes)
        logCritical("TRALoader::load", view.getName() + " ends before its cells; the missing cells read as surface 0");

    // Columns 2k and 2k + 1 read the low bits of the same byte; the high bits are
    // never used. With an odd column count the last cell of a row can point one
    // byte past the cells: that cell reads 0, as a missing byte does.
    auto* pixels = OGRE_ALLOC_T(Ogre::uchar, size_t(rows) * columns, Ogre::MEMCATEGORY_GENERAL);
    for(uint32_t r = 0; r < rows; ++r)
        for(uint32_t c = 0; c < columns; ++c)
        {
            const size_t at = size_t(r) * columns / 2 + c / 2;
            pixels[size_t(r) * columns + c] = at < cellBytes ? (cells[at] & 0x0F) : 0;
        }
    if(!image)
        image = std::make_shared<Ogre::Image>();
    image->loadDynamicImage(pixels, columns, rows, 1, Ogre::PF_R8, true, 1, 0);
    return true;
}

bool TRALoader::load(const Ogre::DataStreamPtr& stream, std::shared_ptr<Ogre::Image>& image) const
{
    if(!stream || !stream->isReadable())
        return false;
    // The header says how many cell bytes belong to the map (at most 128 KiB):
    // nothing beyond them is taken from the stream.
    std::string bytes(HeaderSize, '\0');
    bytes.resize(stream->read(&bytes[0], HeaderSize));
    if(bytes.size() == HeaderSize && u32At(bytes, 0) == 0 && u32At(bytes, 4) <= MaxCells &&
       u32At(bytes, 8) <= MaxCells)
    {
        const size_t cellBytes = size_t(u32At(bytes, 4)) * u32At(bytes, 8) / 2;
        bytes.resize(HeaderSize + cellBytes);
        bytes.resize(HeaderSize + stream->read(&bytes[HeaderSize], cellBytes));
    }
    FileView view(std::move(bytes), stream->getName());
    return load(view, image);
}

bool TRALoader::load(const PFLoader& archive, const std::string& folder, const std::string& name,
                     std::shared_ptr<Ogre::Image>& image) const
{
    FileView view(archive, folder, name);
    return load(view, image);
}
