// A private X server for GUI tests: Xvfb on a free display with a window
// manager (openbox) on it, started for the test program and stopped with it.
#pragma once

// An X server of the test's own with a window manager on it (openbox), so
// that stacking, focus and modal dialogs behave as users meet them, and tests
// running side by side neither cover each other's windows nor take each
// other's focus. Without Xvfb the inherited display is used as it is.
// Under the test command's pool (scripts/test.sh) a test that holds a slot
// uses that slot's server, brought back first to what a fresh one is, unless
// it wants another screen size (FERROWEN_TEST_SCREEN) or its test asks for a
// server of its own (FERROWEN_OWN_X_SERVER).
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

private:
    bool UsePool();
    void StartOwn();
    void StartWindowManager();

    int m_pid = -1;
    int m_windowManager = -1;
    bool m_pooled = false;
};
