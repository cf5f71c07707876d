// The caller's line. The door polls it from its wait loops (no threads):
// Read never waits, Put refuses a byte rather than block, and carrier loss is
// reported by Carrier() turning false for good.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include <termios.h>

namespace va {

class Clock;

class Link {
 public:
  Link() = default;
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  virtual ~Link() = default;

  // Copies up to `size` received data bytes into `out` without waiting;
  // returns how many (0 when none). End of file or a line error count as
  // carrier loss.
  virtual size_t Read(uint8_t* out, size_t size) = 0;
  // Queues one byte for sending; false when it cannot be taken now (output
  // held by flow control or the queue full): the caller retries later.
  virtual bool Put(uint8_t byte) = 0;
  // Pushes queued bytes out as far as the line takes them without waiting;
  // true when nothing is left queued.
  virtual bool Flush() = 0;
  // False once the caller is gone (hang-up, end of file, line error).
  virtual bool Carrier() = 0;
  // Drops the line for `ms` milliseconds (DTR low), then raises it again.
  // Lines that cannot do that just report carrier loss afterwards.
  virtual void DropLine(Clock& clock, int ms) = 0;
  // Gives the line back as it was found. Idempotent.
  virtual void Close() = 0;
  // Descriptor to poll for input, or -1.
  virtual int InputFd() const { return -1; }
  // Descriptor to poll for writability while output is queued, or -1.
  virtual int OutputFd() const { return -1; }
};

// No line at all (a local call): nothing arrives, everything sent vanishes.
class NullLink : public Link {
 public:
  size_t Read(uint8_t*, size_t) override { return 0; }
  bool Put(uint8_t) override { return true; }
  bool Flush() override { return true; }
  bool Carrier() override { return true; }
  void DropLine(Clock&, int) override {}
  void Close() override {}
};

// A line chosen after the door has started: forwards to the attached line,
// and behaves as a NullLink until one is attached.
class ForwardingLink : public Link {
 public:
  void Attach(std::unique_ptr<Link> target) { target_ = std::move(target); }
  Link* target() { return target_.get(); }
  size_t Read(uint8_t* out, size_t size) override { return target_ ? target_->Read(out, size) : 0; }
  bool Put(uint8_t byte) override { return target_ ? target_->Put(byte) : true; }
  bool Flush() override { return target_ ? target_->Flush() : true; }
  bool Carrier() override { return target_ ? target_->Carrier() : true; }
  void DropLine(Clock& clock, int ms) override {
    if (target_) target_->DropLine(clock, ms);
  }
  void Close() override {
    if (target_) target_->Close();
  }
  int InputFd() const override { return target_ ? target_->InputFd() : -1; }
  int OutputFd() const override { return target_ ? target_->OutputFd() : -1; }

 private:
  std::unique_ptr<Link> target_;
};

// Carrier watch: a drop of the carrier signal counts only when it persists
// for `window_ms` (short drop-outs on a noisy line are ignored).
struct CarrierWatch {
  int window_ms = 250;
  bool lost = false;
  bool dropping = false;
  int64_t drop_started_ms = 0;
  // Feeds one reading of the signal at time now_ms; returns !lost.
  bool Update(bool signal, int64_t now_ms);
};

// The two ends of an in-memory line, for tests. What one end Puts the other
// Reads. The shared state is public so tests can cut the carrier, hold CTS
// low or limit how much the line takes.
struct MemoryLine {
  std::deque<uint8_t> to_door;    // bytes the caller typed, not yet read
  std::deque<uint8_t> to_caller;  // bytes the door sent
  bool carrier = true;
  bool clear_to_send = true;      // false holds the door's output
  size_t capacity = 1 << 20;      // bytes the line holds toward the caller
  int drops = 0;                  // DropLine calls
  bool closed = false;
};

class MemoryLink : public Link {
 public:
  // door_side: this end is the door's (reads to_door, writes to_caller).
  MemoryLink(std::shared_ptr<MemoryLine> line, bool door_side)
      : line_(std::move(line)), door_side_(door_side) {}
  size_t Read(uint8_t* out, size_t size) override;
  bool Put(uint8_t byte) override;
  bool Flush() override { return true; }
  bool Carrier() override { return line_->carrier; }
  void DropLine(Clock& clock, int ms) override;
  void Close() override { line_->closed = true; }

  MemoryLine& line() { return *line_; }
  // Caller-side helpers.
  void Type(std::string_view bytes);
  std::string TakeSent();

 private:
  std::shared_ptr<MemoryLine> line_;
  bool door_side_;
};

struct MemoryLinkPair {
  std::shared_ptr<MemoryLine> line;
  std::unique_ptr<MemoryLink> door;
  std::unique_ptr<MemoryLink> caller;
};
MemoryLinkPair MakeMemoryLinkPair();

// A serial device: raw mode, DTR and RTS raised, HUPCL cleared (leaving the
// door does not hang up), speed untouched; carrier from DCD through a
// CarrierWatch; CTS flow control when `cts_flow` is set.
class SerialLink : public Link {
 public:
  SerialLink(Clock& clock, bool cts_flow) : clock_(clock), cts_flow_(cts_flow) {}
  ~SerialLink() override { Close(); }
  // False (with errno text in error()) when the device cannot be opened.
  bool Open(const std::string& device);
  size_t Read(uint8_t* out, size_t size) override;
  bool Put(uint8_t byte) override;
  bool Flush() override;
  bool Carrier() override;
  void DropLine(Clock& clock, int ms) override;
  void Close() override;
  int InputFd() const override { return fd_; }
  int OutputFd() const override { return out_.empty() ? -1 : fd_; }
  const std::string& error() const { return error_; }

 private:
  bool ModemBits(int& bits);

  Clock& clock_;
  bool cts_flow_;
  int fd_ = -1;
  bool saved_valid_ = false;
  termios saved_{};  // settings as found
  std::string out_;
  CarrierWatch watch_;
  std::string error_;
};

// A byte stream: standard input and output, an inherited socket, or a TCP
// connection. On a terminal it sets raw mode (restored at Close); on a socket
// it speaks enough telnet to answer or strip IAC sequences and doubles a 0xFF
// data byte. End of file, EIO, EPIPE and resets are carrier loss.
class StreamLink : public Link {
 public:
  StreamLink() = default;
  ~StreamLink() override { Close(); }
  // in_fd may equal out_fd (a socket). The descriptors are not closed by
  // Close() unless `owns` is set.
  bool Open(int in_fd, int out_fd, bool owns);
  // Connects to "HOST:PORT".
  bool Connect(const std::string& host_port);
  size_t Read(uint8_t* out, size_t size) override;
  bool Put(uint8_t byte) override;
  bool Flush() override;
  bool Carrier() override { return !lost_; }
  void DropLine(Clock& clock, int ms) override;
  void Close() override;
  int InputFd() const override { return lost_ ? -1 : in_fd_; }
  int OutputFd() const override { return (out_.empty() || lost_) ? -1 : out_fd_; }
  bool is_socket() const { return socket_; }
  const std::string& error() const { return error_; }

 private:
  void Telnet(uint8_t byte, uint8_t* out, size_t& n);
  void Reply(uint8_t verb, uint8_t option);
  void Lost(int err);

  int in_fd_ = -1;
  int out_fd_ = -1;
  bool owns_ = false;
  bool socket_ = false;
  bool tty_ = false;
  bool lost_ = false;
  bool closed_ = false;
  bool saved_valid_ = false;
  termios saved_{};  // settings as found
  std::string out_;
  int in_flags_ = -1;
  int out_flags_ = -1;
  // Telnet receive state and what each side has agreed to.
  int telnet_state_ = 0;
  std::array<bool, 256> we_will_{};
  std::array<bool, 256> they_will_{};
  std::array<bool, 256> refused_{};
  uint8_t telnet_verb_ = 0;
  bool after_cr_ = false;
  std::string error_;
};

// The line named by a VA_COMn value: a device path, "stdio" or
// "tcp:HOST:PORT". Null with a reason in `error` on failure.
std::unique_ptr<Link> OpenLinkByName(Clock& clock, const std::string& name, bool cts_flow,
                                     std::string& error);

}  // namespace va
