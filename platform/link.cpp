/*
 * Carries bytes between the door and its caller over queues in memory, a serial device, or a pair
 * of descriptors that may be a terminal, a pipe or a TCP socket speaking telnet. Reads and writes
 * on an open link are meant not to wait: Read gives 0 both when nothing has arrived and when the
 * line is gone, and Put gives false when the byte must be offered again. On a lost line output is
 * accepted and discarded, so that callers do not retry for ever. The serial and stream links queue
 * output until Flush, and Close does not send what is still queued, so Flush comes first. Close
 * also gives back the terminal settings that Open changed.
 */
#include "platform/link.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/clock.h"

namespace va {

namespace {
// Put tries a Flush once this many bytes wait. It is checked before a byte is added, so a doubled
// 255 or a telnet reply can take the queue slightly past it.
constexpr size_t kOutputQueue = 4096;

// Telnet bytes.
constexpr uint8_t kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                  kSe = 240;
// These numbers also index we_will_, they_will_ and refused_.
constexpr uint8_t kOptBinary = 0, kOptEcho = 1, kOptSga = 3;

// Errors after which the line will not come back. EAGAIN and EINTR are left out on purpose, since
// a line that is merely busy must not be given up.
bool IsLineGone(int err) {
  return err == EIO || err == EPIPE || err == ECONNRESET || err == ENOTCONN ||
         err == ENXIO || err == EBADF || err == ETIMEDOUT || err == ESHUTDOWN;
}
}  // namespace

// ---- CarrierWatch ----------------------------------------------------------

bool CarrierWatch::Update(bool signal, int64_t now_ms) {
  // Loss is final: a signal that returns later does not revive the line.
  if (lost) return false;
  if (signal) {
    // A signal back within the window cancels the drop, and the next one is timed from its own
    // start.
    dropping = false;
    return true;
  }
  if (!dropping) {
    dropping = true;
    drop_started_ms = now_ms;
  } else if (now_ms - drop_started_ms >= window_ms) {
    // Time is judged only when Update is called, so it has to be polled. With a window of 500 ms
    // and a drop first seen at 1000, a call at 1400 still reports carrier and one at 1500 reports
    // the loss.
    lost = true;
  }
  return !lost;
}

// ---- MemoryLink ------------------------------------------------------------

size_t MemoryLink::Read(uint8_t* out, size_t size) {
  // Each side reads the queue that the other side fills.
  auto& queue = door_side_ ? line_->to_door : line_->to_caller;
  size_t n = 0;
  while (n < size && !queue.empty()) {
    out[n++] = queue.front();
    queue.pop_front();
  }
  return n;
}

bool MemoryLink::Put(uint8_t byte) {
  if (door_side_) {
    if (!line_->carrier) return true;  // nobody listens; the byte is lost
    // Refused while the caller's side holds off or its queue is full; the door must offer the byte
    // again. The opposite direction has no such limit.
    if (!line_->clear_to_send || line_->to_caller.size() >= line_->capacity) return false;
    line_->to_caller.push_back(byte);
  } else {
    line_->to_door.push_back(byte);
  }
  return true;
}

void MemoryLink::DropLine(Clock& clock, int ms) {
  ++line_->drops;
  line_->carrier = false;
  clock.Sleep(ms);
}

// Puts bytes in the door's input whichever end it is called on.
void MemoryLink::Type(std::string_view bytes) {
  for (char c : bytes) line_->to_door.push_back(static_cast<uint8_t>(c));
}

// Empties the queue as it copies it, so each call returns what was sent since the last one.
std::string MemoryLink::TakeSent() {
  std::string sent(line_->to_caller.begin(), line_->to_caller.end());
  line_->to_caller.clear();
  return sent;
}

MemoryLinkPair MakeMemoryLinkPair() {
  MemoryLinkPair pair;
  // Both ends share this one line and keep it alive, so either may be destroyed first.
  pair.line = std::make_shared<MemoryLine>();
  pair.door = std::make_unique<MemoryLink>(pair.line, true);
  pair.caller = std::make_unique<MemoryLink>(pair.line, false);
  return pair;
}

// ---- SerialLink ------------------------------------------------------------

bool SerialLink::Open(const std::string& device) {
  // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK lets the open
  // return without waiting for carrier and keeps later reads and writes from blocking.
  fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) {
    error_ = device + ": " + std::strerror(errno);
    return false;
  }
  // Fails for anything that is not a terminal device, such as a plain file. The settings read here
  // are what Close gives back.
  if (tcgetattr(fd_, &saved_) != 0) {
    error_ = device + ": not a serial line";
    close(fd_);
    fd_ = -1;
    return false;
  }
  saved_valid_ = true;
  termios raw = saved_;
  // Raw bytes both ways; the speed the BBS left is kept.
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  // Without output processing a line feed is not turned into CR LF on its way out.
  raw.c_oflag &= ~OPOST;
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~(CSIZE | PARENB | HUPCL);
  raw.c_cflag |= CS8 | CREAD | CLOCAL;  // carrier is watched here, not by the kernel
  if (cts_flow_) {
    raw.c_cflag |= CRTSCTS;
  } else {
    raw.c_cflag &= ~CRTSCTS;
  }
  // With both at 0 a read returns 0 at once when nothing is waiting, so Read must not take 0 for
  // the end of the line.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);
  int bits = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIS, &bits);
  return true;
}

bool SerialLink::ModemBits(int& bits) { return fd_ >= 0 && ioctl(fd_, TIOCMGET, &bits) == 0; }

size_t SerialLink::Read(uint8_t* out, size_t size) {
  if (fd_ < 0 || watch_.lost) return 0;
  const ssize_t n = read(fd_, out, size);
  if (n > 0) return static_cast<size_t>(n);
  // Other errors, such as EAGAIN, just mean no bytes yet.
  if (n < 0 && IsLineGone(errno)) watch_.lost = true;
  return 0;
}

bool SerialLink::Put(uint8_t byte) {
  if (fd_ < 0 || watch_.lost) return true;  // the byte has nowhere to go
  // The size is checked again because Flush returns false after a partial write too. If 100 of
  // 4096 bytes went out, 3996 remain and there is room for this one.
  if (out_.size() >= kOutputQueue && !Flush() && out_.size() >= kOutputQueue) return false;
  out_.push_back(static_cast<char>(byte));
  return true;
}

bool SerialLink::Flush() {
  if (fd_ < 0 || watch_.lost) {
    out_.clear();
    return true;
  }
  if (out_.empty()) return true;
  int bits = 0;
  // With CTS low the queue is kept for a later call. If the modem bits cannot be read, the write
  // goes ahead.
  if (cts_flow_ && ModemBits(bits) && (bits & TIOCM_CTS) == 0) return false;
  // One write per call; whatever the device does not take stays at the front of the queue.
  const ssize_t n = write(fd_, out_.data(), out_.size());
  if (n > 0) out_.erase(0, static_cast<size_t>(n));
  if (n < 0 && IsLineGone(errno)) {
    watch_.lost = true;
    out_.clear();
  }
  return out_.empty();
}

bool SerialLink::Carrier() {
  if (fd_ < 0) return false;
  int bits = 0;
  // A line without modem signals (a pseudo-terminal) always has carrier.
  const bool signal = !ModemBits(bits) || (bits & TIOCM_CAR) != 0;
  // The signal passes through the watch, so a short dip in carrier is not reported as a loss.
  return watch_.Update(signal, clock_.MonotonicMs());
}

// Lowers DTR and RTS for `ms` milliseconds, which tells the modem to hang up, then raises DTR. The
// loss itself is noticed later through Carrier() or a failing read or write.
void SerialLink::DropLine(Clock& clock, int ms) {
  if (fd_ < 0) return;
  int bits = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_, TIOCMBIC, &bits);
  clock.Sleep(ms);
  bits = TIOCM_DTR;
  ioctl(fd_, TIOCMBIS, &bits);
}

void SerialLink::Close() {
  if (fd_ < 0) return;
  if (saved_valid_) {
    // Give the settings back, but never with hang-up on close: the BBS keeps
    // the caller after the door.
    saved_.c_cflag &= ~HUPCL;
    // TCSADRAIN lets bytes already handed to the device go out before the settings change under
    // them.
    tcsetattr(fd_, TCSADRAIN, &saved_);
  }
  close(fd_);
  fd_ = -1;
}

// ---- StreamLink ------------------------------------------------------------

namespace {
// The descriptors' flags as found, to give back at exit.
int SetNonBlocking(int fd) {
  // These flags belong to the open file description, which other processes may share through the
  // same terminal, so they have to be restored. A negative value means they could not be read, and
  // Close then leaves them alone.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  return flags;
}
}  // namespace

bool StreamLink::Open(int in_fd, int out_fd, bool owns) {
  in_fd_ = in_fd;
  out_fd_ = out_fd;
  owns_ = owns;
  struct stat st {};
  if (fstat(in_fd, &st) != 0) {
    error_ = std::string("line: ") + std::strerror(errno);
    lost_ = true;
    return false;
  }
  // Decides the protocol: a socket gets telnet handling in Read and Put, while terminals and pipes
  // carry plain bytes.
  socket_ = S_ISSOCK(st.st_mode);
  tty_ = isatty(in_fd);
  if (tty_ && tcgetattr(in_fd, &saved_) == 0) {
    saved_valid_ = true;
    termios raw = saved_;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // VMIN 1 with O_NONBLOCK: an empty line gives EAGAIN, so that a read of
    // 0 bytes means what it means on a pipe, the caller is gone.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_fd, TCSANOW, &raw);
  }
  in_flags_ = SetNonBlocking(in_fd);
  // When one descriptor serves both ways it is changed once; a second call would read back flags
  // that already contain O_NONBLOCK.
  out_flags_ = out_fd == in_fd ? in_flags_ : SetNonBlocking(out_fd);
  closed_ = false;
  return true;
}

bool StreamLink::Connect(const std::string& host_port) {
  // The last colon separates the port, so the colons inside a bracketed IPv6 host stay with the
  // host.
  const size_t colon = host_port.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == host_port.size()) {
    error_ = "tcp:" + host_port + ": HOST:PORT expected";
    return false;
  }
  std::string host = host_port.substr(0, colon);
  // getaddrinfo wants the address without its brackets.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = host_port.substr(colon + 1);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error_ = "tcp:" + host_port + ": " + gai_strerror(rc);
    return false;
  }
  int fd = -1;
  // Tries the addresses in turn until one connects. connect may wait here, because the socket
  // becomes non-blocking only in Open.
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
    error_ = "tcp:" + host_port + ": " + std::strerror(errno);
    close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd < 0) return false;
  return Open(fd, fd, true);
}

// Marks the line as gone for good and discards pending output. An `err` of 0 means a plain end of
// file and leaves error_ untouched.
void StreamLink::Lost(int err) {
  lost_ = true;
  out_.clear();
  if (err != 0) error_ = std::strerror(err);
}

void StreamLink::Reply(uint8_t verb, uint8_t option) {
  const char reply[3] = {static_cast<char>(kIac), static_cast<char>(verb),
                         static_cast<char>(option)};
  // Appended directly, not through Put, which would double the 255 that starts the command and
  // could refuse a byte when the queue is full.
  out_.append(reply, 3);
}

// Telnet receive state machine; data bytes go to out[n++].
void StreamLink::Telnet(uint8_t byte, uint8_t* out, size_t& n) {
  // The state is kept in a member, so a command split between two reads continues where it
  // stopped. One input byte yields at most one output byte, so `out` needs no more room than was
  // read.
  enum { kData, kCommand, kOption, kSub, kSubIac };
  switch (telnet_state_) {
    case kData:
      if (byte == kIac) {
        telnet_state_ = kCommand;
        return;
      }
      if (after_cr_ && byte == 0) {  // CR NUL is a plain CR
        after_cr_ = false;
        return;
      }
      // Only a NUL straight after the CR is swallowed; in CR LF both bytes reach the reader.
      after_cr_ = byte == 13;
      out[n++] = byte;
      return;
    case kCommand:
      telnet_state_ = kData;
      if (byte == kIac) {
        out[n++] = byte;  // an escaped 0xFF data byte
      } else if (byte >= kWill && byte <= kDont) {
        telnet_verb_ = byte;
        telnet_state_ = kOption;
      } else if (byte == kSb) {
        telnet_state_ = kSub;
      }
      return;  // NOP, AYT, GA and the like carry nothing
    case kOption: {
      telnet_state_ = kData;
      const uint8_t opt = byte;
      switch (telnet_verb_) {
        case kDo:  // we echo and suppress go-ahead; binary is fine
          if (opt == kOptEcho || opt == kOptSga || opt == kOptBinary) {
            // Answers only when the state changes, or two ends confirming each other could go on
            // for ever. 255 253 1 (DO echo) is answered with 255 251 1 (WILL echo), and a repeat
            // gets no answer.
            if (!we_will_[opt]) Reply(kWill, opt);
            we_will_[opt] = true;
          } else if (!refused_[opt]) {
            refused_[opt] = true;
            Reply(kWont, opt);
          }
          break;
        case kDont:
          if (we_will_[opt]) Reply(kWont, opt);
          we_will_[opt] = false;
          break;
        case kWill:
          // Echo is not accepted from the caller's end, since echoing is this side's part.
          if (opt == kOptSga || opt == kOptBinary) {
            if (!they_will_[opt]) Reply(kDo, opt);
            they_will_[opt] = true;
          } else if (!refused_[opt]) {
            refused_[opt] = true;
            Reply(kDont, opt);
          }
          break;
        case kWont:
          if (they_will_[opt]) Reply(kDont, opt);
          they_will_[opt] = false;
          break;
      }
      return;
    }
    case kSub:
      // The contents of a subnegotiation are thrown away until 255 240 ends it.
      if (byte == kIac) telnet_state_ = kSubIac;
      return;
    case kSubIac:
      telnet_state_ = byte == kSe ? kData : kSub;
      return;
  }
}

size_t StreamLink::Read(uint8_t* out, size_t size) {
  if (lost_ || closed_) return 0;
  uint8_t raw[512];
  // At most 512 bytes per call, so there may be more to fetch. `size` must not be 0: a read of no
  // bytes returns 0 and would be taken for the end of the file.
  const size_t want = size < sizeof raw ? size : sizeof raw;
  const ssize_t got = read(in_fd_, raw, want);
  if (got == 0) {
    Lost(0);  // end of file: the caller is gone
    return 0;
  }
  if (got < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Lost(errno);
    return 0;
  }
  if (!socket_) {
    // A telnet client behind the BBS sends CR NUL for Enter here too.
    size_t n = 0;
    for (ssize_t i = 0; i < got; ++i) {
      if (after_cr_ && raw[i] == 0) {
        after_cr_ = false;
        continue;
      }
      after_cr_ = raw[i] == 13;
      out[n++] = raw[i];
    }
    return n;
  }
  size_t n = 0;
  for (ssize_t i = 0; i < got; ++i) Telnet(raw[i], out, n);
  // Sent at once, since the other end may wait for the answer while the door has nothing to write.
  // A result of 0 is possible here even though bytes arrived.
  if (!out_.empty()) Flush();  // negotiation answers
  return n;
}

bool StreamLink::Put(uint8_t byte) {
  if (lost_ || closed_) return true;
  if (out_.size() >= kOutputQueue && !Flush() && out_.size() >= kOutputQueue) return false;
  out_.push_back(static_cast<char>(byte));
  // Telnet needs a data byte of 255 doubled. Both halves are queued together, so a refused Put
  // cannot split the pair.
  if (socket_ && byte == kIac) out_.push_back(static_cast<char>(kIac));
  return true;
}

bool StreamLink::Flush() {
  if (lost_ || closed_) {
    out_.clear();
    return true;
  }
  while (!out_.empty()) {
    // MSG_NOSIGNAL turns a write to a closed socket into an EPIPE error instead of a SIGPIPE that
    // would end the process.
    const ssize_t n = socket_ ? send(out_fd_, out_.data(), out_.size(), MSG_NOSIGNAL)
                              : write(out_fd_, out_.data(), out_.size());
    if (n > 0) {
      out_.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    Lost(n < 0 ? errno : EPIPE);
    // True means that nothing is left to wait for, which includes a line that was just lost.
    return true;
  }
  return true;
}

void StreamLink::DropLine(Clock& clock, int ms) {
  if (lost_ || closed_) return;
  // Gives queued output up to 20 pauses of 50 ms, about a second, so that a last message can still
  // reach the caller.
  for (int i = 0; i < 20 && !Flush(); ++i) clock.Sleep(50);
  // A socket can be shut; a terminal or pipe has no line to drop.
  if (socket_) shutdown(out_fd_, SHUT_RDWR);
  clock.Sleep(ms);
  lost_ = true;
}

void StreamLink::Close() {
  // A second call does nothing, so descriptors are not closed twice.
  if (closed_ || in_fd_ < 0) return;
  closed_ = true;
  // Settings and flags must be given back while the descriptors are still open.
  if (saved_valid_) tcsetattr(in_fd_, TCSADRAIN, &saved_);
  saved_valid_ = false;
  if (in_flags_ >= 0) fcntl(in_fd_, F_SETFL, in_flags_);
  if (out_fd_ != in_fd_ && out_flags_ >= 0) fcntl(out_fd_, F_SETFL, out_flags_);
  // Standard input and output are not owned and stay open for the rest of the process.
  if (owns_) {
    close(in_fd_);
    if (out_fd_ != in_fd_) close(out_fd_);
  }
}

// ---- By name ---------------------------------------------------------------

std::unique_ptr<Link> OpenLinkByName(Clock& clock, const std::string& name, bool cts_flow,
                                     std::string& error) {
  if (name == "stdio") {
    auto link = std::make_unique<StreamLink>();
    if (!link->Open(STDIN_FILENO, STDOUT_FILENO, false)) {
      error = link->error();
      return nullptr;
    }
    return link;
  }
  // True only if the name starts with "tcp:"; rfind with position 0 looks nowhere else.
  if (name.rfind("tcp:", 0) == 0) {
    auto link = std::make_unique<StreamLink>();
    if (!link->Connect(name.substr(4))) {
      error = link->error();
      return nullptr;
    }
    return link;
  }
  // Any other name is taken as the path of a serial device. On failure the text is copied into
  // `error`, as the link that holds it is destroyed on return.
  auto link = std::make_unique<SerialLink>(clock, cts_flow);
  if (!link->Open(name)) {
    error = link->error();
    return nullptr;
  }
  return link;
}

}  // namespace va
