// The twelve-row table: a press arms it, the release reports the row with text
// under the cursor then; rows light up under the cursor only when they hold text.
#include "support/OverlayFixture.h"
#include "ui/UITable.h"

#include <OgrePanelOverlayElement.h>
#include <OgreTextAreaOverlayElement.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace OverlayFixture;

namespace
{
    // Records each report with its row number, so press and release rows can be checked together.
    struct TableRecorder : UITableOnAction
    {
        void onTablePressed(UITable*, unsigned int row) override { calls += "pressed " + std::to_string(row) + " "; }
        void onTableReleased(UITable*, unsigned int row) override
        {
            calls += "released " + std::to_string(row) + " ";
        }
        std::string calls;
    };

    // The room list's place: rows 310 x 22 design units from (330, 73).
    const Ogre::Vector4 TablePlace(330.0f, 73.0f, 310.0f, 22.0f);
    // Row r spans y 73 + 22r to 95 + 22r, so 84 + 22r is its middle: row(2) is y 128, inside 117
    // to 139. x 480 lies within 330 to 640.
    Ogre::Vector2 row(unsigned int r) { return Ogre::Vector2(480.0f, 84.0f + 22.0f * float(r)); }
    // (100, 100) is left of the table's x 330, so it hits no row.
    const Ogre::Vector2 Outside(100.0f, 100.0f);

    class UITableTest : public ::testing::Test
    {
    protected:
        UITableTest() : table(&screen.metrics)
        {
            table.loadBackground(false);
            table.init(screen.matrix, screen.parent(), TablePlace, 26.0f);
            table.mListener = &recorder;
            // Only rows 1, 3 and 5 hold text; the others stay empty.
            for(unsigned int r : {1u, 3u, 5u})
                table.setText("Room " + std::to_string(r), r, Ogre::ColourValue::Green);
        }
        ~UITableTest() override { table.destroy(nullptr); }

        // '1' for each row showing its highlighted half.
        std::string lit() const
        {
            std::string bits;
            for(unsigned int r = 0; r < UITable::RowCount; ++r)
                bits += topV(table.getRowPanel(r)) > 0.25f ? '1' : '0';
            return bits;
        }

        Screen screen;
        TableRecorder recorder;
        UITable table;
    };
}

TEST_F(UITableTest, RowsAreContiguousWithTheirOwnMaterials)
{
    for(unsigned int r = 0; r < UITable::RowCount; ++r)
    {
        Ogre::PanelOverlayElement* panel = table.getRowPanel(r);
        // Each row sits directly below the one before, at 73, 95, 117 and so on, with no gap.
        EXPECT_FLOAT_EQ(73.0f + 22.0f * float(r), panel->getTop());
        EXPECT_FLOAT_EQ(22.0f, panel->getHeight());
        EXPECT_FLOAT_EQ(310.0f, panel->getWidth());
    }
    EXPECT_NE(table.getRowPanel(0)->getMaterialName(), table.getRowPanel(1)->getMaterialName());
    // Rows are numbered 0 to 11, so asking for row 12 gives null.
    EXPECT_EQ(nullptr, table.getRowPanel(12));
}

TEST_F(UITableTest, PressArmsAndTheReleaseReportsTheRowWithTextUnderTheCursor)
{
    struct Case
    {
        const char* what;
        Ogre::Vector2 press, release;
        const char* calls;
        const char* lit;
    };
    // The press reports its row even when that row is empty. The release reports only a row
    // holding text: row 5 does, while row 0 and the outside point do not. A press outside arms
    // nothing, so a later release on row 3 reports nothing. After the release on row 5, that row
    // stays lit because the cursor is still there.
    const Case cases[] = {
        {"press on 2, release on 5", row(2), row(5), "pressed 2 released 5 ", "000001000000"},
        {"release on an empty row", row(0), row(0), "pressed 0 ", "000000000000"},
        {"release outside", row(3), Outside, "pressed 3 ", "000000000000"},
        {"press outside arms nothing", Outside, row(3), "", "000000000000"},
    };
    // The table answers the mouse only after show.
    table.show(12);
    for(const Case& c : cases)
    {
        recorder.calls.clear();
        table.mousePressed(c.press);
        table.mouseReleased(c.release);
        EXPECT_EQ(c.calls, recorder.calls) << c.what;
        EXPECT_EQ(c.lit, lit()) << c.what;
        // Moving outside after each case turns off any highlight before the next case.
        table.mouseMoved(Outside);
    }
}

TEST_F(UITableTest, HighlightFollowsTheCursorOverRowsWithText)
{
    table.mouseMoved(row(1));
    EXPECT_EQ("000000000000", lit()) << "before show the table is deaf";
    table.mousePressed(row(1));
    EXPECT_EQ("", recorder.calls);

    table.show(12);
    table.mouseMoved(row(1));
    // Row 1 holds text, so it lights under the cursor.
    EXPECT_EQ("010000000000", lit());
    table.mouseMoved(row(2));
    EXPECT_EQ("000000000000", lit()) << "an empty row does not light up";
    table.mouseMoved(row(3));
    table.mouseMoved(row(4));
    EXPECT_EQ("000000000000", lit()) << "leaving a row puts it back";
    table.mouseMoved(row(3));
    // After clear, the highlight on row 3 stays while the cursor remains on that row.
    table.clear();
    table.mouseMoved(row(3));
    EXPECT_EQ("000100000000", lit()) << "a cleared row keeps its look under the cursor";
    // Row 5 is now empty, so moving there unlights row 3 and lights nothing.
    table.mouseMoved(row(5));
    EXPECT_EQ("000000000000", lit()) << "and lights nothing";
    EXPECT_EQ("", recorder.calls) << "moves report nothing";
}

TEST_F(UITableTest, ShowHideAndRowTexts)
{
    table.show(6);
    for(unsigned int r = 0; r < UITable::RowCount; ++r)
        EXPECT_TRUE(table.getRowPanel(r)->isVisible()) << "show(6) leaves rows shown by init alone, row " << r;
    table.hide();
    // After hide, show(6) reveals rows 0 to 5 only.
    table.show(6);
    EXPECT_TRUE(table.getRowPanel(5)->isVisible());
    EXPECT_FALSE(table.getRowPanel(6)->isVisible());

    EXPECT_EQ("Room 3", table.getText(3));
    // Row 12 is past the last row, so the text is dropped.
    table.setText("Nobody", 12, Ogre::ColourValue::Red);
    EXPECT_EQ("", table.getText(12));
    // The valid two-byte é is kept, while the lone 0xFF byte becomes '?'.
    table.setText("Caf\xC3\xA9 \xFF", 4, Ogre::ColourValue::Red);
    EXPECT_EQ("Caf\xC3\xA9 ?", table.getText(4)) << "broken UTF-8 from a server shows as '?'";

    UITable unused(&screen.metrics);
    // Before init there are no rows: setText does nothing and getText returns empty.
    unused.setText("x", 0, Ogre::ColourValue::Red);
    EXPECT_EQ("", unused.getText(0)) << "before init";
}
