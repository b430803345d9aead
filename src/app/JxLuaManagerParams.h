// One argument of JxLuaManager::CallFunction_0_4_JxLuaManagerParams: a 32-bit
// integer, a double or a text, tagged by its kind. The text is not owned: it must
// outlive the call.
#pragma once

struct JxLuaManagerParams
{
    enum Kind
    {
        Integer = 0,
        Number = 1,
        Text = 2
    };

    union
    {
        int mInt;
        double mDouble;
        const char* mText;
    };
    int mKind;   // Kind; any other value passes nil

    static JxLuaManagerParams fromInt(int value)
    {
        JxLuaManagerParams param;
        param.mInt = value;
        param.mKind = Integer;
        return param;
    }
    static JxLuaManagerParams fromDouble(double value)
    {
        JxLuaManagerParams param;
        param.mDouble = value;
        param.mKind = Number;
        return param;
    }
    static JxLuaManagerParams fromText(const char* value)
    {
        JxLuaManagerParams param;
        param.mText = value;
        param.mKind = Text;
        return param;
    }
};
