#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace eng::test {

LoopbackServer::LoopbackServer() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    a.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::listen(listen_fd_, 16) == 0) {
        socklen_t len = sizeof a;
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        // Set under the mutex so that a worker about to wait cannot miss the notification.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stop_cv_.notify_all();
    // Joined before the workers, because this thread is the one that adds to workers_.
    acceptor_.join();
    for (auto& w : workers_) w.join();
    ::close(listen_fd_);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) +
           (path.empty() || path[0] != '/' ? "/" : "") + path;
}

void LoopbackServer::set(const std::string& path, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path.empty() || path[0] != '/' ? "/" + path : path] = std::move(reply);
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path.empty() || path[0] != '/' ? "/" + path : path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackServer::accept_loop() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        // The 20 ms timeout lets the loop notice stop_ when nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    std::string req;
    char buf[4096];
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 65536) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, size_t(n));
    }
    std::string path = "/";
    if (auto sp = req.find(' '); sp != std::string::npos) {
        auto sp2 = req.find(' ', sp + 1);
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 give "/a".
        path = req.substr(sp + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp - 1);
    }
    Reply r{404, "not found"};
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++hits_[path];
        if (auto it = replies_.find(path); it != replies_.end()) r = it->second;
        // Waiting releases the mutex, so a delayed reply does not hold up other requests.
        if (r.delay_ms > 0)
            stop_cv_.wait_for(lock, std::chrono::milliseconds(r.delay_ms),
                              [this] { return stop_.load(); });
        if (stop_) {
            ::close(fd);
            return;
        }
    }
    std::string head =
        "HTTP/1.0 " + std::to_string(r.status) + " X\r\nContent-Type: " + r.content_type +
        "\r\nContent-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string out = head + r.body;
    size_t off = 0;
    while (off < out.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        ssize_t n = ::send(fd, out.data() + off, out.size() - off, MSG_NOSIGNAL);
        if (n <= 0) break;
        off += size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace eng::test
