#pragma once
// Two real Syncthing instances on loopback that keep one folder in step between two
// "computers" of a test: GUI, discovery, relays, NAT traversal, usage reports and upgrades
// off; the folder rescanned every second. Each instance is a child of the test process,
// without Syncthing's monitor, so it dies with the test whatever ends that.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.hpp"

namespace bakehouse::testing {

class SyncthingInstance {
public:
    SyncthingInstance(const std::filesystem::path& root, std::string label, std::filesystem::path folder)
        : label_(std::move(label)),
          home_(root / ("syncthing-" + label_)),
          folder_(std::move(folder)),
          log_(root / ("syncthing-" + label_ + ".log")) {
        std::filesystem::create_directories(folder_ / ".stfolder");
    }

    // Makes its keys and picks a port; false when Syncthing could not.
    bool Generate() {
        const std::string home = "--home='" + home_.string() + "'";
        if (std::system(("syncthing generate " + home + " --no-default-folder --skip-port-probing >>'" + log_.string() +
                         "' 2>&1")
                            .c_str()) != 0)
            return false;
        id_ = FirstLine("syncthing serve " + home + " --device-id 2>/dev/null");
        port_ = FreeLoopbackPort();
        return !id_.empty() && port_ > 0;
    }

    // Shares its folder with `other` only.
    void ShareWith(const SyncthingInstance& other) const {
        std::ofstream(home_ / "config.xml")
            << "<configuration version=\"36\">\n<folder id=\"bakehouse\" label=\"Bakehouse\" path=\"" << folder_.string()
            << "\" type=\"sendreceive\" rescanIntervalS=\"1\" fsWatcherEnabled=\"false\">\n<device id=\"" << id_
            << "\"></device><device id=\"" << other.id_
            << "\"></device>\n<maxConflicts>10</maxConflicts><markerName>.stfolder</markerName>\n</folder>\n"
            << Device() << other.Device()
            << "<gui enabled=\"false\"></gui>\n<options>\n<listenAddress>tcp://127.0.0.1:" << port_
            << "</listenAddress>\n<globalAnnounceEnabled>false</globalAnnounceEnabled>\n"
               "<localAnnounceEnabled>false</localAnnounceEnabled>\n<relaysEnabled>false</relaysEnabled>\n"
               "<natEnabled>false</natEnabled>\n<announceLANAddresses>false</announceLANAddresses>\n"
               "<urAccepted>-1</urAccepted>\n<crashReportingEnabled>false</crashReportingEnabled>\n"
               "<autoUpgradeIntervalH>0</autoUpgradeIntervalH>\n<startBrowser>false</startBrowser>\n"
               "<reconnectionIntervalS>1</reconnectionIntervalS>\n</options>\n</configuration>\n";
    }

    void Start() {
        process_ = std::make_unique<Process>(std::vector<std::string>{"env", "STMONITORED=yes", "syncthing", "serve",
                                                                      "--home=" + home_.string(), "--no-browser",
                                                                      "--no-restart", "--no-upgrade"},
                                             -1, log_);
    }
    bool running() const { return process_ && process_->running(); }
    int port() const { return port_; }
    const std::filesystem::path& log() const { return log_; }

private:
    std::string Device() const {
        return "<device id=\"" + id_ + "\" name=\"" + label_ + "\" compression=\"metadata\"><address>tcp://127.0.0.1:" +
               std::to_string(port_) + "</address></device>\n";
    }
    static std::string FirstLine(const std::string& command) {
        std::string line;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            if (fgets(buffer, sizeof buffer, pipe)) line = buffer;
            pclose(pipe);
        }
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        return line;
    }
    static int FreeLoopbackPort() {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        close(probe);
        return port;
    }

    std::string label_;
    std::filesystem::path home_, folder_, log_;
    std::string id_;
    int port_ = 0;
    std::unique_ptr<Process> process_;
};

}  // namespace bakehouse::testing
