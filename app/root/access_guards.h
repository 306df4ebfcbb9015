#pragma once

namespace quillo {

class TillServices;

// The access checks of every guarded repository and service of the till, installed from one
// table over the signed-in staff holder and cleared when this goes. Each check reads the holder
// when a repository asks, so signing out or switching staff needs no reinstall.
class AccessGuards {
public:
    explicit AccessGuards(TillServices& services);
    ~AccessGuards();
    AccessGuards(const AccessGuards&) = delete;
    AccessGuards& operator=(const AccessGuards&) = delete;

private:
    TillServices& services_;
};

}  // namespace quillo
