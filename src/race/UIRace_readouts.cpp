// The dashboard's readouts, set every frame: each one points existing panels at
// cells of a glyph picture, moves a panel sideways or shows and hides panels,
// and sets every panel it owns completely, so what shows depends only on the
// values given and on whether the race is a time trial.
#include "race/UIRace.h"

#include "app/GameModeSwitcher.h"
#include "state/GameState.h"

#include <OgrePanelOverlayElement.h>

#include <cmath>

namespace
{
    // The dash font: cells GlyphU wide in three rows; digits 0 to 5 in the
    // first row, 6 to 9 and "/" in the second, "-", ":", "r" and "n" in the third.
    constexpr float RowV[3][2] = {{0.0f, 0.238f}, {0.239f, 0.476f}, {0.477f, 0.714f}};

    // The cell (column, row) of a glyph; false for a glyph the font lacks.
    bool cellOf(unsigned char glyph, int& column, int& row)
    {
        if(glyph <= 5)
        {
            column = glyph;
            row = 0;
        }
        else if(glyph <= 9)
        {
            column = glyph - 6;
            row = 1;
        }
        else if(glyph == '/')
        {
            column = 4;
            row = 1;
        }
        else
        {
            static const char third[] = "-:rn";
            row = 2;
            for(column = 0; column < 4; ++column)
            {
                if(glyph == static_cast<unsigned char>(third[column]))
                    return true;
            }
            return false;
        }
        return true;
    }

    Ogre::Vector4 uvOf(const Ogre::OverlayElement* panel)
    {
        Ogre::Real u1, v1, u2, v2;
        static_cast<const Ogre::PanelOverlayElement*>(panel)->getUV(u1, v1, u2, v2);
        return {u1, v1, u2, v2};
    }

    // What a dash-font panel shows, read back from its UV; "?" for the empty cell.
    std::string readGlyph(const Ogre::OverlayElement* panel)
    {
        const Ogre::Vector4 uv = uvOf(panel);
        if(uv.z <= uv.x)
            return "?";
        const int column = static_cast<int>(std::lround(uv.x / UIRace::GlyphU));
        const int row = uv.y < RowV[1][0] - 0.1f ? 0 : uv.y < RowV[2][0] - 0.1f ? 1 : 2;
        if(row == 0)
            return std::to_string(column);
        if(row == 1)
            return column < 4 ? std::to_string(column + 6) : "/";
        return column < 4 ? std::string(1, "-:rn"[column]) : "?";
    }

    std::string shownGlyph(const Ogre::OverlayElement* panel)
    {
        return panel && panel->isVisible() ? readGlyph(panel) : std::string();
    }

    void showIf(Ogre::OverlayElement* panel, bool shown)
    {
        if(shown)
            panel->show();
        else
            panel->hide();
    }
}

std::pair<float, float> UIRace::getDashDigitOffsetX(unsigned char glyph)
{
    int column = 0, row = 0;
    if(!cellOf(glyph, column, row))
        return {0.0f, 0.0f};
    return {static_cast<float>(column) * GlyphU, static_cast<float>(column + 1) * GlyphU};
}

std::pair<float, float> UIRace::getDashDigitOffsetY(unsigned char glyph)
{
    int column = 0, row = 0;
    if(!cellOf(glyph, column, row))
        return {0.0f, 0.0f};
    return {RowV[row][0], RowV[row][1]};
}

std::pair<float, float> UIRace::getTachoDigitOffset(unsigned char digit) const
{
    const float d = static_cast<float>(digit > 9 ? 9 : digit);
    const float first = mSpeedDigitTextureRegion.y, step = mSpeedDigitTextureRegion.w;
    return {first + step * d, first + step * (d + 1.0f)};
}

void UIRace::showGlyph(Ogre::OverlayElement* panel, unsigned char glyph)
{
    const std::pair<float, float> u = getDashDigitOffsetX(glyph), v = getDashDigitOffsetY(glyph);
    static_cast<Ogre::PanelOverlayElement*>(panel)->setUV(u.first, v.first, u.second, v.second);
}

void UIRace::showSpeedDigit(Ogre::OverlayElement* panel, unsigned int digit) const
{
    // The strip of speed glyphs runs down the tachometer's picture, which the
    // digits' material turns by a quarter.
    const std::pair<float, float> u = getTachoDigitOffset(static_cast<unsigned char>(digit % 10));
    static_cast<Ogre::PanelOverlayElement*>(panel)->setUV(u.first, 1.0f - mSpeedDigitTextureRegion.x, u.second,
                                                          1.0f - mSpeedDigitTextureRegion.z);
}

bool UIRace::isTimeTrial() const
{
    const GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher();
    return switcher && switcher->getMode() == RaceTimeTrial;
}

void UIRace::setCarSpeed(float speed)
{
    if(!mIsLoaded)
        return;
    float s = std::fabs(speed);
    if(!mModeContext.getGameState().mSpeedo)
        s /= 1.8f;
    // The thresholds compare the speed itself; a speed beyond any car's shows nines.
    const unsigned int n = s < 1000000.0f ? static_cast<unsigned int>(s) : 999999u;
    mTachoDigit2->hide();
    mTachoDigit3->hide();
    showSpeedDigit(mTachoDigit1, n % 10);
    if(s >= 10.0f)
    {
        showSpeedDigit(mTachoDigit2, (n / 10) % 10);
        mTachoDigit2->show();
    }
    if(s >= 100.0f)
    {
        showSpeedDigit(mTachoDigit3, (n / 100) % 10);
        mTachoDigit3->show();
    }
}

void UIRace::setCurrentLap(uint16_t lap, uint16_t laps)
{
    if(!mIsLoaded)
        return;
    const bool timeTrial = isTimeTrial();
    // A time trial counts on without end and shows no total.
    if(lap == 0)
        lap = 1;
    if(!timeTrial && lap > laps)
        lap = laps;
    mDashDigitLap2->hide();
    mDashDigitTotalLap2->hide();
    if(timeTrial)
        mDashDigitTotalLap1->hide();
    showGlyph(mDashDigitLap1, static_cast<unsigned char>(lap % 10));
    // A single digit stands right behind the divider.
    showGlyph(mDashDigitTotalLap1, static_cast<unsigned char>(laps % 10));
    mDashDigitTotalLap1->setLeft(mDashDigitTotalLap2->getLeft());
    if(lap > 9)
    {
        showGlyph(mDashDigitLap2, static_cast<unsigned char>((lap / 10) % 10));
        mDashDigitLap2->show();
    }
    if(laps > 9)
    {
        showGlyph(mDashDigitTotalLap2, static_cast<unsigned char>((laps / 10) % 10));
        showIf(mDashDigitTotalLap2, !timeTrial);
        mDashDigitTotalLap1->setLeft(mDashDigitTotalLapLeft);
    }
}

void UIRace::setCarGear(unsigned char gear)
{
    if(mIsLoaded)
        showGlyph(mDashDigitGear, gear == 255 ? 'r' : gear == 0 ? 'n' : gear);
}

void UIRace::setCarPos(uint16_t position, uint16_t cars)
{
    if(!mIsLoaded)
        return;
    mDashDigitTotalCars2->hide();
    mDashDigitPos2->hide();
    if(isTimeTrial())
    {
        mDashDigitTotalCars1->hide();
        mDashDigitPos1->hide();
        return;
    }
    showGlyph(mDashDigitPos1, static_cast<unsigned char>(position % 10));
    if(position > 9)
    {
        showGlyph(mDashDigitPos2, static_cast<unsigned char>((position / 10) % 10));
        mDashDigitPos2->show();
    }
    showGlyph(mDashDigitTotalCars1, static_cast<unsigned char>(cars % 10));
    mDashDigitTotalCars1->setLeft(mDashDigitTotalCars2->getLeft());
    if(cars > 9)
    {
        showGlyph(mDashDigitTotalCars2, static_cast<unsigned char>((cars / 10) % 10));
        mDashDigitTotalCars2->show();
        mDashDigitTotalCars1->setLeft(mDashDigitTotalCarsLeft);
    }
}

void UIRace::setRaceTime(const std::string& time)
{
    if(!mIsLoaded)
        return;
    // "mm:ss.hh": the separators are not drawn; a text cut short reads as zeros.
    const auto glyphAt = [&time](size_t i) {
        return static_cast<unsigned char>((i < time.size() ? time[i] : '0') - '0');
    };
    const size_t positions[] = {7, 6, 4, 3, 1};
    mDashDigitTime[5]->hide();
    for(size_t i = 0; i < 5; ++i)
        showGlyph(mDashDigitTime[i], glyphAt(positions[i]));
    if(glyphAt(0) != 0)
    {
        showGlyph(mDashDigitTime[5], glyphAt(0));
        mDashDigitTime[5]->show();
    }
}

std::string UIRace::getReadoutText() const
{
    if(!mIsLoaded)
        return std::string();
    std::string text = "Lap " + shownGlyph(mDashDigitLap2) + shownGlyph(mDashDigitLap1);
    const std::string laps = shownGlyph(mDashDigitTotalLap2) + shownGlyph(mDashDigitTotalLap1);
    if(!laps.empty())
        text += "/" + laps;
    const std::string position = shownGlyph(mDashDigitPos2) + shownGlyph(mDashDigitPos1);
    if(!position.empty())
        text += "   Position " + position + "/" + shownGlyph(mDashDigitTotalCars2) + shownGlyph(mDashDigitTotalCars1);
    const auto t = [this](size_t i) { return shownGlyph(mDashDigitTime[i]); };
    text += "   " + t(5) + t(4) + ":" + t(3) + t(2) + "." + t(1) + t(0);
    text += "   Gear " + shownGlyph(mDashDigitGear);
    // The speed digits, read back from where they lie on the tachometer's picture.
    std::string speed;
    for(const Ogre::OverlayElement* digit : {mTachoDigit3, mTachoDigit2, mTachoDigit1})
    {
        if(!digit->isVisible())
            continue;
        const float step = mSpeedDigitTextureRegion.w;
        const float d = step > 0.0f ? (uvOf(digit).x - mSpeedDigitTextureRegion.y) / step : 0.0f;
        speed += std::to_string(std::lround(d));
    }
    return text + "   Speed " + speed;
}
