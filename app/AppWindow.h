// The application object: registers the window class, creates and centres the window, starts
// every subsystem in a fixed order, runs the message loop that paces the frames and shuts the
// process down.
//
// main makes the one AppWindow and hands it the command line's options and the disk. It owns the
// window, the canvas, the frame timer, the show (presentation/Show.h), the sound (the track player
// and its switcher) and the media control, and hands each part what it works on: the input gets
// the show and the media control, the show its sound, the renderer the canvas, the media control
// the disk, the window and the sound. A normal quit ends the process
// with status 1; a window that cannot be created makes `run` return -1 (status 255) with the reason on
// stderr. The loop never spins: with no message waiting it sleeps until the frame timer's next tick is due.
// Thread rule: user-interface thread only.
#pragma once

#include "app/CommandLine.h"
#include "app/FrameTimer.h"
#include "app/HotRects.h"
#include "app/MediaControl.h"
#include "app/PresentFrame.h"
#include "app/SkinPictures.h"
#include "app/WindowDrag.h"
#include "audio/TrackPlayer.h"
#include "audio/TrackSwitcher.h"
#include "disk/Disk.h"
#include "loudness/LoudnessBook.h"
#include "platform/GifPicture.h"
#include "platform/GlCanvas.h"
#include "platform/Window.h"
#include "presentation/Show.h"
#include "presentation/ShowSound.h"

#include <memory>
#include <string>

namespace app {

class AppWindow {
  public:
    AppWindow();

    int run();
    void registerWindowClass();
    bool createMainWindow();
    void createCanvas();
    bool setupPixelFormat();

    platform::Window* hwnd = nullptr;
    platform::GlCanvas* renderDC = nullptr;
    void* glContext = nullptr;
    // The canvas pixel-format request: 24-bit colour, 32-bit depth.
    platform::GlPixelFormat pixelFormat;
    int pixelFormatIndex = 0;
    int width = 0;
    int height = 0;
    std::string title;
    platform::GlCanvas* canvasDC = nullptr;
    // What the command line asked of this run (its scale 0 chooses one, WindowScale.h).
    Options options;
    // The disk this run plays (DiskStart.h): read before the window opens; the built-in one once
    // its tracks are found, as the window is made.
    disk::Disk disk;
    bool builtInDisk = true;
    // The level each track of the disk plays at (loudness/LoudnessBook.h), made as the run starts.
    std::unique_ptr<loudness::LoudnessBook> levels;

  private:
    void showIcon();
    void startFirstTrack();
    void restoreSession();

  public:
    // Saves the row and the window's place, unless the file is to be left as it is.
    void saveSession();

  private:
    // A disk folder or disk.toml dropped onto the window: read and checked as at start, it plays
    // in place of this one when sound (DiskSwitch.cpp); otherwise its problems are said, and shown
    // in a box, and this disk goes on.
    void switchDisk(const std::string& dropped);
    void messageLoop();
    // One frame: the show's tick, then the strips into the window.
    void frame();
    // One turn of the loop: a message (waited for up to the next tick), the drag, the frame timer,
    // the media status and the sound's refill where no thread does it; false on Quit.
    bool loopIteration();
    [[noreturn]] void shutdown();

    bool videoStarted = false;
    bool keepStateFile = false;
    platform::Window mainWindow;
    platform::Picture icon; // the window's icon, as long as the window shows it
    platform::GlCanvas canvas;
    HotRects hotRects;
    WindowDrag drag;
    FrameTimer frameTimer;
    SkinPictures skin;
    PresentedFrames presented;

  public:
    // The sound: the player with its driver, and the switcher that changes its tracks.
    audio::TrackPlayer player;
    audio::TrackSwitcher switcher{player};

  private:
    presentation::SwitcherSound sound;
    presentation::Show show;
    MediaControl media{disk, hwnd, player, switcher};
};

// The shell's entry point, with the title and the canvas size set as the program starts: runs
// the application object main made.
int glasswingMain(AppWindow& appWindow);

} // namespace app
