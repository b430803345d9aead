// The game's one music player: an Ogg Vorbis file read whole into memory and
// streamed from there by the audio library on its own thread. The bytes are
// refilled only after the music reading them was stopped and destroyed.
// Without a sound device there is no music (and no thread): only the volume is kept.
#pragma once

#include <SFML/Audio/Music.hpp>

#include <memory>
#include <string>
#include <vector>

class MusicProcessor
{
public:
    MusicProcessor();
    ~MusicProcessor();
    MusicProcessor(const MusicProcessor&) = delete;
    MusicProcessor& operator=(const MusicProcessor&) = delete;

    // Volume 0 to 1; 0 means no music at all. A stopped music starts when the
    // volume rises above 0, a playing one stops at 0, a paused one stays paused.
    void setVolume(float volume);
    float getVolume() const { return mVolume; }

    // Empty (always, in this game): music files come from the resource group "PF";
    // otherwise from <folder>/kartwell/<name>.
    void setUserDir(const std::string& folder) { mUserDir = folder; }

    // Stops the current music and prepares the named file, looping or not; it
    // does not start playing. A missing or unreadable file leaves a silent music;
    // without a sound device it leaves none.
    void initTrack(const std::string& name, bool loop);

    // Starts the music when the volume is above 0 (from where it stood when
    // paused, else from the beginning); otherwise nothing.
    void play();
    void pause();
    // The next play starts from the beginning.
    void stop();
    // True only while a music exists and is paused (not when stopped or playing).
    bool isPaused() const;

    // Stops the music and releases it; its streaming thread ends with it.
    void deinit();
    // The game is ending: deinit, and no music starts again (a race taken down
    // on the way out would bring back the menu's, streaming on while the
    // engine goes). Only the volume is kept.
    void shutdown();

    // The current music; null before the first initTrack, after deinit and without a sound device.
    const std::shared_ptr<sf::Music>& getMusic() const { return mMusic; }

private:
    float mVolume;
    std::string mUserDir;
    std::shared_ptr<sf::Music> mMusic;
    std::vector<char> mFileBytes;
    bool mShutDown = false;
};
