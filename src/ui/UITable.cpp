/*
 * Builds the table's rows, one panel per loaded material with a text area as its child, and turns
 * forwarded mouse events into highlighting and listener calls. loadBackground must come first:
 * init makes one row per material name, so without it no rows exist. A press on any row sets
 * mPressed, and the next release walks every row through followCursor, which lights and reports
 * rows under the cursor that hold text. Highlighting only switches the panel's texture coordinates
 * between the top and bottom half of its picture.
 */
#include "ui/UITable.h"

#include <OgreOverlayContainer.h>
#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

Ogre::NameGenerator UITable::nameGenMaterials("UITable/Material");
Ogre::NameGenerator UITable::nameGenPanel("UITable/Panel");
Ogre::NameGenerator UITable::nameGenText("UITable/Text");

UITable::UITable(const UIElementMetrics* metrics) : UIBase(metrics)
{
}

void UITable::loadBackground(bool right)
{
    // Clearing lets a repeated call still give exactly RowCount names, one for each row texture
    // suffix 0 to 11.
    mMaterialNames.clear();
    for(unsigned int i = 0; i < RowCount; ++i)
    {
        mMaterialNames.push_back(nameGenMaterials.generate());
        createWidgetMaterial(mMaterialNames.back(), (right ? "OriginalRTable" : "OriginalLTable") + std::to_string(i));
    }
}

void UITable::init(const Ogre::Matrix4& screen, Ogre::OverlayContainer* parent, const Ogre::Vector4& rect,
                   float textSize)
{
    // Emptied first, so a repeated init keeps row i at index i of every vector.
    mPanelNames.clear();
    mPanels.clear();
    mTextNames.clear();
    mTextAreas.clear();
    const float characters = charHeight(viewportHeight(screen), textSize);
    // Two design units, in pixels, inset the text from the panel's top-left corner; z and w stay
    // unused.
    const Ogre::Vector4 inset = toPixels(screen, Ogre::Vector4(2.0f, 2.0f, 0.0f, 0.0f));
    const float left = rect.x, top = rect.y, width = rect.z, rowHeight = rect.w;

    for(unsigned int i = 0; i < RowCount && i < mMaterialNames.size(); ++i)
    {
        // Row i spans from top + i*rowHeight to top + (i+1)*rowHeight, as (left, top, right,
        // bottom); with top 50 and row height 20, row 2 covers 90 to 110 before toPixels.
        const Ogre::Vector4 design(left, top + float(i) * rowHeight, left + width, top + float(i + 1) * rowHeight);
        mPanelNames.push_back(nameGenPanel.generate());
        auto* panel = static_cast<Ogre::PanelOverlayElement*>(
            createPanel(mPanelNames.back(), toPixels(screen, design), mMaterialNames[i]));
        mPanels.push_back(panel);
        // Every row starts on the normal top half of its picture.
        setHighlighted(i, false);
        parent->addChild(panel);

        mTextNames.push_back(nameGenText.generate());
        auto* text = static_cast<Ogre::TextAreaOverlayElement*>(
            createTextArea(mTextNames.back(), 0.0f, 0.0f, inset.x, inset.y));
        mTextAreas.push_back(text);
        text->setCaption("");
        setUpText(text, characters);
        panel->addChild(text);
    }
}

Ogre::PanelOverlayElement* UITable::getRowPanel(unsigned int row) const
{
    return row < mPanels.size() ? mPanels[row] : nullptr;
}

bool UITable::isEmpty(unsigned int row) const
{
    // Rows beyond those made count as empty, so they never light up or report.
    return row >= mTextAreas.size() || mTextAreas[row]->getCaption().empty();
}

void UITable::setHighlighted(unsigned int row, bool highlighted)
{
    // u runs 0 to 1; v runs 0 to 0.5 for the normal look, 0.5 to 1 for the highlighted one.
    mPanels[row]->setUV(0.0f, highlighted ? 0.5f : 0.0f, 1.0f, highlighted ? 1.0f : 0.5f);
}

void UITable::mousePressed(const Ogre::Vector2& cursor)
{
    if(!mVisible)
        return;
    for(unsigned int i = 0; i < mPanels.size(); ++i)
    {
        // Only the first row hit is reported. A press on an empty row still arms the table, so a
        // release on a row with text then reports it.
        if(isCursorOver(mPanels[i], cursor))
        {
            mPressed = true;
            if(mListener)
                mListener->onTablePressed(this, i);
            return;
        }
    }
}

void UITable::followCursor(const Ogre::Vector2& cursor, bool report)
{
    for(unsigned int i = 0; i < mPanels.size(); ++i)
    {
        if(!isCursorOver(mPanels[i], cursor))
            setHighlighted(i, false);
        else if(!isEmpty(i))
        {
            setHighlighted(i, true);
            if(report && mListener)
                mListener->onTableReleased(this, i);
        }
    }
}

void UITable::mouseReleased(const Ogre::Vector2& cursor)
{
    if(!mVisible || !mPressed)
        return;
    followCursor(cursor, true);
    // Cleared even when the release lands on no row or an empty one, so every report needs its own
    // press.
    mPressed = false;
}

void UITable::mouseMoved(const Ogre::Vector2& cursor)
{
    if(mVisible)
        followCursor(cursor, false);
}

void UITable::show(unsigned int count)
{
    // A count above the rows made is capped by mPanels' size; mVisible becomes true even for a
    // count of 0.
    for(unsigned int i = 0; i < count && i < mPanels.size(); ++i)
    {
        mPanels[i]->show();
        mTextAreas[i]->show();
    }
    mVisible = true;
}

void UITable::hide()
{
    for(unsigned int i = 0; i < mPanels.size(); ++i)
    {
        mPanels[i]->hide();
        mTextAreas[i]->hide();
    }
    mVisible = false;
}

void UITable::clear()
{
    // Only captions are emptied: colours, highlighting and visibility stay, but emptied rows no
    // longer light up or report.
    for(Ogre::TextAreaOverlayElement* text : mTextAreas)
        text->setCaption("");
}

void UITable::setText(const std::string& text, unsigned int row, const Ogre::ColourValue& colour)
{
    if(row >= mTextAreas.size())
        return;
    mTextAreas[row]->setColour(colour);
    mTextAreas[row]->setCaption(toCaption(text));
}

std::string UITable::getText(unsigned int row) const
{
    if(row >= mTextAreas.size())
        return std::string();
    return mTextAreas[row]->getCaption().asUTF8();
}
