// The one-byte key of the scrambled settings files (".str"). Every byte of such a
// file is combined with it by exclusive or, the same way for reading and writing.
// "Main.lua" may name another key ("Data.SettingsKey"): whoever owns the older
// game's data sets it to that data's key; our own sample data uses this default.
#pragma once

constexpr unsigned char DefaultSettingsKey = 0x5D;
