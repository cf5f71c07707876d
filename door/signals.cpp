/*
 * Turns SIGHUP and SIGTERM into one flag that HangupSignalled polls, because a handler may do
 * little more than store to a volatile sig_atomic_t; with SIGPIPE ignored, such writes return an
 * error.
 */
#include "door/signals.h"

#include <csignal>

namespace va {
namespace {
volatile std::sig_atomic_t hangup_flag = 0;
void OnHangup(int) { hangup_flag = 1; }
}  // namespace

void InstallDoorSignals() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  struct sigaction hup {};
  hup.sa_handler = OnHangup;
  sigemptyset(&hup.sa_mask);
  sigaction(SIGHUP, &hup, nullptr);
  sigaction(SIGTERM, &hup, nullptr);
}

bool HangupSignalled() { return hangup_flag != 0; }
void SetHangupSignalled(bool value) { hangup_flag = value ? 1 : 0; }

}  // namespace va
