// A column of twelve equal rows, each a picture with one line of text: the lobby
// room list and its room information. Rows with text light up under the cursor;
// a press on the table arms it and the following release on a row with text
// reports that row. No scrolling: the screen refills the rows. Row pictures hold
// the normal look in their top half and the highlighted look in the bottom half.
#pragma once

#include "ui/UIBase.h"

#include <OgreColourValue.h>
#include <OgreNameGenerator.h>

#include <string>
#include <vector>

namespace Ogre
{
    class OverlayContainer;
    class PanelOverlayElement;
    class TextAreaOverlayElement;
}
class UITable;

// How a table reports to its screen. Never deleted through this interface.
class UITableOnAction
{
public:
    virtual void onTablePressed(UITable* table, unsigned int row) = 0;
    virtual void onTableReleased(UITable* table, unsigned int row) = 0;

protected:
    ~UITableOnAction() = default;
};

class UITable : public UIBase
{
public:
    static constexpr unsigned int RowCount = 12;
    static Ogre::NameGenerator nameGenMaterials;   // "UITable/Material" + counter
    static Ogre::NameGenerator nameGenPanel;       // "UITable/Panel" + counter
    static Ogre::NameGenerator nameGenText;        // "UITable/Text" + counter

    explicit UITable(const UIElementMetrics* metrics = nullptr);

    // The twelve row materials from the textures "OriginalLTable0".."11" (or
    // "OriginalRTable..." when right); before init.
    void loadBackground(bool right);
    // rect: (left, top, width, row height) in design units. Makes the rows,
    // visible, but deaf to the mouse until show.
    void init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect,
              float textSize);

    // Cursor in viewport pixels; only while shown.
    void mousePressed(const Ogre::Vector2& cursor);
    void mouseReleased(const Ogre::Vector2& cursor);
    void mouseMoved(const Ogre::Vector2& cursor);

    // Shows rows 0 to count - 1 (at most 12) and hears the mouse; later rows are not touched.
    void show(unsigned int count);
    void hide();
    void clear();
    // UTF-8 text; rows above 11, and any row before init, are ignored.
    void setText(const std::string& text, unsigned int row, const Ogre::ColourValue& colour);
    std::string getText(unsigned int row) const;

    bool isVisible() const { return mVisible; }
    Ogre::PanelOverlayElement* getRowPanel(unsigned int row) const;

    UITableOnAction* mListener = nullptr;

private:
    bool isEmpty(unsigned int row) const;
    void setHighlighted(unsigned int row, bool highlighted);
    // A row under the cursor with text lights up, one without is left as it is,
    // the others go back to normal; the lit rows are reported when asked.
    void followCursor(const Ogre::Vector2& cursor, bool report);

    bool mVisible = false;
    bool mPressed = false;
    std::vector<std::string> mMaterialNames;
    std::vector<std::string> mPanelNames;
    std::vector<std::string> mTextNames;
    std::vector<Ogre::PanelOverlayElement*> mPanels;
    std::vector<Ogre::TextAreaOverlayElement*> mTextAreas;
};
