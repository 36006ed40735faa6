#include "link/host_lookup.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

namespace
{

constexpr int kStopPollMs = 50;

// What the lookup thread hands over: plain bytes, so that a thread given up on needs
// nothing of the program's but this block, which it shares.
struct Answer {
    int status = 0;
    std::vector<sockaddr_storage> addresses;
};

struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Answer> answer;
};

Answer systemLookup(const QByteArray &name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Every address comes back, also of a family the machine has no route for: connecting
    // tries them in turn, and a machine with only a loopback interface still finds
    // localhost.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    Answer answer;
    answer.status = ::getaddrinfo(name.constData(), nullptr, &hints, &found);
    if (answer.status != 0)
        return answer;
    for (const addrinfo *node = found; node; node = node->ai_next) {
        if (node->ai_family != AF_INET && node->ai_family != AF_INET6)
            continue;
        sockaddr_storage address{};
        std::memcpy(&address, node->ai_addr,
                    std::min(sizeof(address), std::size_t(node->ai_addrlen)));
        answer.addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    return answer;
}

bool notFound(int status)
{
#ifdef Q_OS_WIN
    return status == WSAHOST_NOT_FOUND || status == WSANO_DATA;
#else
    bool missing = status == EAI_NONAME || status == EAI_FAIL;
#ifdef EAI_NODATA
    missing = missing || status == EAI_NODATA;
#endif
    return missing;
#endif
}

QString failureReason(int status)
{
#ifdef Q_OS_WIN
    return QStringLiteral("error %1").arg(status);
#else
    return QString::fromLocal8Bit(::gai_strerror(status));
#endif
}

HostLookup finished(const Answer &answer)
{
    HostLookup lookup;
    if (answer.status != 0) {
        lookup.outcome =
            notFound(answer.status) ? HostLookup::Outcome::NotFound : HostLookup::Outcome::Failed;
        lookup.reason = failureReason(answer.status);
        return lookup;
    }
    for (const sockaddr_storage &stored : answer.addresses) {
        const QHostAddress address(reinterpret_cast<const sockaddr *>(&stored));
        if (!address.isNull() && !lookup.addresses.contains(address))
            lookup.addresses.append(address);
    }
    lookup.outcome =
        lookup.addresses.isEmpty() ? HostLookup::Outcome::NotFound : HostLookup::Outcome::Found;
    return lookup;
}

#ifdef Q_OS_WIN
// The system's lookup needs the socket library started, which Qt does only for its sockets.
void startSockets()
{
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    Q_UNUSED(started);
}
#endif

} // namespace

HostLookup lookUpHost(const QString &name, const QDeadlineTimer &deadline, const StopRequest &stop)
{
#ifdef Q_OS_WIN
    startSockets();
#endif
    auto shared = std::make_shared<Shared>();
    std::thread([shared, ascii = name.toLatin1()] {
        Answer answer = systemLookup(ascii);
        const std::lock_guard lock(shared->mutex);
        shared->answer = std::move(answer);
        shared->done.notify_all();
    }).detach();

    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (stopAsked(stop))
            return {HostLookup::Outcome::Stopped, {}, {}};
        if (shared->answer)
            return finished(*shared->answer);
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return {HostLookup::Outcome::TimedOut, {}, {}};
        const qint64 slice = left < 0 ? kStopPollMs : std::min<qint64>(left, kStopPollMs);
        shared->done.wait_for(lock, std::chrono::milliseconds(slice));
    }
}
