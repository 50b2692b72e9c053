// The viewer's side of the RFB handshake and its two input messages; all
// numbers go big-endian.
#include "vnc.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Each wait in Receive polls this long for more bytes, so a stalled handshake ends with "did not
// answer" instead of blocking the test. The limit applies to each chunk of a reply, not to the
// reply as a whole.
constexpr int kReplyMs = 10000;  // how long a server may take to answer
// RFB security type 1 means no authentication. Connect looks for it among the types the server
// offers and sends it back as its choice.
constexpr std::uint8_t kSecurityNone = 1;
// The first byte of the client's KeyEvent and PointerEvent messages.
constexpr std::uint8_t kKeyEvent = 4, kPointerEvent = 5;

// Writes the low 16 bits of v big-endian, so 0x1234 becomes the bytes 12 34. Higher bits are
// dropped by the casts.
void Put16(std::uint8_t *p, unsigned v) {
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}
// Writes the high half first, so the keysym 0xFFE1 goes out as 00 00 FF E1.
void Put32(std::uint8_t *p, std::uint32_t v) {
    Put16(p, v >> 16);
    Put16(p + 2, v & 0xFFFF);
}
unsigned Get16(const std::uint8_t *p) { return unsigned(p[0]) << 8 | p[1]; }
std::uint32_t Get32(const std::uint8_t *p) { return std::uint32_t(Get16(p)) << 16 | Get16(p + 2); }

}  // namespace

// Loops because send may take fewer bytes than asked. An error or a zero return gives false and
// leaves fd_ open for the caller to close.
bool VncHands::Send(const void *data, std::size_t size) {
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        // a server that went away must not end the test with SIGPIPE
        const ssize_t n = send(fd_, p, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// Fills all of size before returning true. A timeout or a closed connection gives false with a
// sentence in *why, which Connect passes on.
bool VncHands::Receive(void *data, std::size_t size, std::string *why) {
    char *p = static_cast<char *>(data);
    while (size > 0) {
        pollfd pfd{fd_, POLLIN, 0};
        if (poll(&pfd, 1, kReplyMs) <= 0) {
            *why = "the VNC server did not answer";
            return false;
        }
        const ssize_t n = read(fd_, p, size);
        if (n <= 0) {
            *why = "the VNC server closed the connection";
            return false;
        }
        p += n;
        size -= std::size_t(n);
    }
    return true;
}

// The steps go in protocol order: version, security types, security result (3.8 only), ClientInit,
// ServerInit. Any failure leaves fd_ at -1.
bool VncHands::Connect(const std::string &socket_path, std::string *why) {
    Close();
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (socket_path.size() >= sizeof addr.sun_path) {
        *why = "socket path too long: " + socket_path;
        return false;
    }
    // Copies the terminating NUL too; the length check above leaves room for it.
    std::memcpy(addr.sun_path, socket_path.c_str(), socket_path.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || connect(fd_, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) {
        *why = "cannot connect to " + socket_path + ": " + std::strerror(errno);
        Close();
        return false;
    }
    // Closes the socket on every failed step, so Pointer and Key return false afterwards rather
    // than writing into a half-done handshake.
    auto fail = [&](const std::string &reason) {
        *why = reason;
        Close();
        return false;
    };
    // the reason a server gives for refusing: a length, then the text
    auto reason = [&](const char *what) {
        std::uint8_t len[4];
        std::string text;
        // Lengths of 4096 or more are not read, and the refusal is then reported without the
        // server's text.
        if (Receive(len, 4, why) && Get32(len) < 4096) {
            text.resize(Get32(len));
            if (!Receive(text.data(), text.size(), why)) text.clear();
        }
        return fail(std::string(what) + (text.empty() ? "" : ": " + text));
    };

    // versions: "RFB 003.008\n"; 3.7 differs only in not confirming "no security"
    char version[13] = {};
    if (!Receive(version, 12, why)) return fail(*why);
    if (std::strncmp(version, "RFB 003.", 8) != 0) return fail("not a VNC server: " + std::string(version, 11));
    // For "RFB 003.008\n", atoi reads "008" and stops at the newline, giving 8. Any minor of 8 or
    // above is answered as 3.8.
    const int minor = std::atoi(version + 8);
    if (minor < 7) return fail("the VNC server speaks only an old protocol: " + std::string(version, 11));
    const char *mine = minor >= 8 ? "RFB 003.008\n" : "RFB 003.007\n";
    if (!Send(mine, 12)) return fail("the VNC server went away");

    std::uint8_t count;
    if (!Receive(&count, 1, why)) return fail(*why);
    // A count of zero means the server offers no type and sends a reason instead.
    if (count == 0) return reason("the VNC server refused the connection");
    std::vector<std::uint8_t> types(count);
    if (!Receive(types.data(), count, why)) return fail(*why);
    bool none = false;
    for (std::uint8_t t : types) none = none || t == kSecurityNone;
    if (!none) return fail("the VNC server asks for a password or encryption");
    if (!Send(&kSecurityNone, 1)) return fail("the VNC server went away");
    // Only 3.8 sends a SecurityResult after "None"; with 3.7 the server goes straight to waiting
    // for ClientInit.
    if (minor >= 8) {
        std::uint8_t result[4];
        if (!Receive(result, 4, why)) return fail(*why);
        if (Get32(result) != 0) return reason("the VNC server refused the connection");
    }

    const std::uint8_t shared = 1;  // other viewers may stay
    if (!Send(&shared, 1)) return fail("the VNC server went away");
    // width, height, the pixel format (16 bytes), the name's length, the name
    std::uint8_t init[24];
    // The fixed part of ServerInit is 2 + 2 + 16 + 4 = 24 bytes.
    if (!Receive(init, sizeof init, why)) return fail(*why);
    width_ = int(Get16(init));
    height_ = int(Get16(init + 2));
    std::string name(Get32(init + 20) < 4096 ? Get32(init + 20) : 0, '\0');
    // The name is read and discarded only to consume the rest of ServerInit.
    if (!Receive(name.data(), name.size(), why)) return fail(*why);
    return true;
}

// Can run more than once: after the first call fd_ is -1.
void VncHands::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// Negative coordinates are clamped to 0. For example, Pointer(10, -5, LEFT) sends 05 01 00 0A 00
// 00.
bool VncHands::Pointer(int x, int y, int buttons) {
    std::uint8_t m[6] = {kPointerEvent, std::uint8_t(buttons)};
    Put16(m + 2, unsigned(x < 0 ? 0 : x));
    Put16(m + 4, unsigned(y < 0 ? 0 : y));
    return fd_ >= 0 && Send(m, sizeof m);
}

bool VncHands::Key(std::uint32_t keysym, bool down) {
    // Aggregate initialisation zeroes the two padding bytes before the keysym is written at offset
    // 4.
    std::uint8_t m[8] = {kKeyEvent, std::uint8_t(down ? 1 : 0)};  // then two bytes of padding
    Put32(m + 4, keysym);
    return fd_ >= 0 && Send(m, sizeof m);
}
