// The real vondrel binary on the display, reached over OSC as a show's other
// machines reach it: oscsend tilts a surface that shows in its page and the
// view, a query gets the value back, and the socket is open only when asked
// for and then on the loopback address alone.
#include "tests/desktop/editor/ProgramWalk.h"

#include <lo/lo.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace desktop_tests {
namespace {

// A UDP port nothing listens on now.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// The local addresses ("0100007F:2328") of the process's UDP sockets, IPv4
// and IPv6, from its descriptors' inodes and the kernel's socket tables.
std::vector<std::string> UdpSocketsOf(pid_t pid) {
    std::set<std::string> inodes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    if (DIR* dir = opendir(fds.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            char target[256] = {};
            const std::string link = fds + "/" + entry->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            const std::string text(target, n > 0 ? static_cast<std::size_t>(n) : 0);
            if (text.starts_with("socket:["))
                inodes.insert(text.substr(8, text.size() - 9));
        }
        closedir(dir);
    }
    std::vector<std::string> found;
    for (const char* table : {"udp", "udp6"}) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/net/" + table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
                timeout >> inode;
            if (inodes.count(inode))
                found.push_back(local);
        }
    }
    return found;
}

std::string HexPort(int port) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", port);
    return text;
}

class OscWalk : public ProgramWalk {
  protected:
    void StartWithOsc(const std::string& name) {
        Port = FreePort();
        StartProgram(name, {}, {"--osc", std::to_string(Port)});
    }
    bool Send(const std::string& arguments) {
        return RunCommand("oscsend localhost " + std::to_string(Port) + " " + arguments)
            .has_value();
    }
    int Port = 0;
};

TEST_F(OscWalk, NoSocketWithoutOscAndTheLoopbackAloneWithAPort) {
    if (!RequireDisplay())
        return;
    StartProgram("osc-none");
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(UdpSocketsOf(Program.Pid()).empty()) << "a UDP socket open without --osc";
    CloseProgram();

    StartWithOsc("osc-port");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(UdpSocketsOf(Program.Pid()), std::vector<std::string>{"0100007F:" + HexPort(Port)});
    CloseProgram();
}

TEST_F(OscWalk, AnAngleSentByOscShowsInThePageAndTheViewAndAQueryAnswersIt) {
    if (!RequireDisplay())
        return;
    StartWithOsc("osc-angle");
    if (HasFatalFailure())
        return;
    ClickNew();
    const Picture flat = ViewWhen([](const Picture& p) { return Centre(p).R > 100; });
    ClickTreeRow(3);
    const std::string page = PageTitled("Surface Properties");
    ASSERT_FALSE(page.empty());
    usleep(300 * 1000);
    const Picture pageBefore = Shot(page);

    ASSERT_TRUE(Send("/vondrel/surface/1/a-angle f 80"));
    const Picture tilted =
        ViewWhen([&](const Picture& p) { return DifferentFraction(p, flat) > 0.05; });
    EXPECT_GT(DifferentFraction(tilted, flat), 0.05) << "the angle did not tilt the surface";
    // The A field and its trackbar moved: the page changed, and nothing else
    // did but the page's own controls.
    EXPECT_TRUE(WaitUntil([&] { return DifferentFraction(Shot(page), pageBefore) > 0; }, 3000))
        << "the page did not show the new angle";

    // The reply comes back to the asking socket.
    const lo_server replies = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
    const lo_address target = lo_address_new("127.0.0.1", std::to_string(Port).c_str());
    ASSERT_TRUE(replies && target);
    std::optional<float> value;
    lo_server_add_method(
        replies, "/vondrel/surface/1/a-angle", "f",
        [](const char*, const char*, lo_arg** argv, int, lo_message, void* data) {
            *static_cast<std::optional<float>*>(data) = argv[0]->f;
            return 0;
        },
        &value);
    lo_send_from(target, replies, LO_TT_IMMEDIATE, "/vondrel/surface/1/a-angle", "");
    WaitUntil(
        [&] {
            lo_server_recv_noblock(replies, 0);
            return value.has_value();
        },
        3000, 10);
    EXPECT_EQ(value, 80.0f) << "no reply, or the wrong value";
    lo_address_free(target);
    lo_server_free(replies);
    CloseProgram();
}

} // namespace
} // namespace desktop_tests
