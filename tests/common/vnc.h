// A pointer and a keyboard for a display that has neither: the hands of a
// VNC viewer (the RFB protocol, version 3.8 or 3.7, no security) on a local
// socket of a VNC server such as wayvnc, which hands what they do to the
// compositor as a virtual pointer and keyboard. It sends input only and
// asks for no pictures: the tests look at the screen their own way.
#pragma once

#include <cstdint>
#include <string>

class VncHands {
public:
    VncHands() = default;
    VncHands(const VncHands &) = delete;
    VncHands &operator=(const VncHands &) = delete;
    ~VncHands() { Close(); }

    // Connects to the server's Unix socket and goes through the handshake;
    // false, and why in *why, when the server cannot be reached or refuses.
    bool Connect(const std::string &socket_path, std::string *why);
    void Close();

    // The size of the screen the server shares, in its pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    // Buttons held, one bit each as the protocol counts them.
    enum { LEFT = 1, MIDDLE = 2, RIGHT = 4 };
    // The pointer at x, y with those buttons held; false when the server
    // is gone.
    bool Pointer(int x, int y, int buttons = 0);
    // A key (an X keysym) pressed or released.
    bool Key(std::uint32_t keysym, bool down);

    // Keysyms the tests use.
    static constexpr std::uint32_t kShiftL = 0xFFE1, kControlL = 0xFFE3;

private:
    bool Send(const void *data, std::size_t size);
    bool Receive(void *data, std::size_t size, std::string *why);

    int fd_ = -1;
    int width_ = 0, height_ = 0;
};
