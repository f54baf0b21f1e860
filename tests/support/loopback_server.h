#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng::test {

// A tiny HTTP/1.0 server on 127.0.0.1 for tests. Each path answers with a fixed reply; a reply
// may be delayed (to provoke time-outs). Unknown paths answer 404.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string content_type = "text/plain";
        int delay_ms = 0;
    };
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;  // http://127.0.0.1:PORT/path
    void set(const std::string& path, Reply reply);
    void set(const std::string& path, std::string body) { set(path, Reply{200, std::move(body)}); }
    int hits(const std::string& path) const;  // requests received for `path`

private:
    void accept_loop();
    void serve(int fd);
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable stop_cv_;
    std::map<std::string, Reply> replies_;
    std::map<std::string, int> hits_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;
};

}  // namespace eng::test
