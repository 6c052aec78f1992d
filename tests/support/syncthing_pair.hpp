#pragma once
// Two real Syncthing instances on loopback that keep one folder in step between two
// "computers" of a test: GUI, discovery, relays, NAT traversal, usage reports and upgrades
// off; the folder rescanned every second. Each instance is a child of the test process,
// without Syncthing's monitor, so it dies with the test whatever ends that.
// Each listens on a port the system picks, so no other program can take it in between:
// the first is started, its port read from its log, and the second told where to dial.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/file_text.hpp"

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

    // Makes its keys and device ID; false when Syncthing could not.
    bool Generate() {
        const std::string home = "--home='" + home_.string() + "'";
        if (std::system(("syncthing generate " + home + " --no-default-folder --skip-port-probing >>'" + log_.string() +
                         "' 2>&1")
                            .c_str()) != 0)
            return false;
        id_ = FirstLine("syncthing serve " + home + " --device-id 2>/dev/null");
        return !id_.empty();
    }

    // Shares its folder with `other` only. What a change from the other side replaces is
    // kept in .stversions, so a test can see everything that came. An `other` whose port
    // is not known yet is listed as dynamic: it dials this one, never the other way.
    void ShareWith(const SyncthingInstance& other) const {
        std::ofstream(home_ / "config.xml")
            << "<configuration version=\"36\">\n"
               "<folder id=\"bakehouse\" label=\"Bakehouse\" path=\""
            << folder_.string()
            << "\" type=\"sendreceive\" rescanIntervalS=\"1\" fsWatcherEnabled=\"false\">\n"
               "<device id=\""
            << id_ << "\"></device><device id=\"" << other.id_
            << "\"></device>\n"
               "<versioning type=\"trashcan\"><param key=\"cleanoutDays\" val=\"0\"></param>"
               "<cleanupIntervalS>3600</cleanupIntervalS><fsPath></fsPath><fsType>basic</fsType></versioning>\n"
               "<maxConflicts>10</maxConflicts><markerName>.stfolder</markerName>\n"
               "</folder>\n"
            << Device() << other.Device()
            << "<gui enabled=\"false\"></gui>\n"
               "<options>\n"
               "<listenAddress>tcp://127.0.0.1:0</listenAddress>\n"
               "<globalAnnounceEnabled>false</globalAnnounceEnabled>\n"
               "<localAnnounceEnabled>false</localAnnounceEnabled>\n"
               "<relaysEnabled>false</relaysEnabled>\n"
               "<natEnabled>false</natEnabled>\n"
               "<stunKeepaliveStartS>0</stunKeepaliveStartS>\n"
               "<announceLANAddresses>false</announceLANAddresses>\n"
               "<urAccepted>-1</urAccepted>\n"
               "<crashReportingEnabled>false</crashReportingEnabled>\n"
               "<autoUpgradeIntervalH>0</autoUpgradeIntervalH>\n"
               "<startBrowser>false</startBrowser>\n"
               "<setLowPriority>false</setLowPriority>\n"
               "<reconnectionIntervalS>1</reconnectionIntervalS>\n"
               "<keepTemporariesH>24</keepTemporariesH>\n"
               "</options>\n"
               "</configuration>\n";
    }

    void Start() {
        process_ = std::make_unique<Process>(std::vector<std::string>{"env", "STMONITORED=yes", "syncthing", "serve",
                                                                      "--home=" + home_.string(), "--no-browser",
                                                                      "--no-restart", "--no-upgrade"},
                                             -1, log_);
    }
    void Stop() { process_.reset(); }
    bool running() const { return process_ && process_->running(); }

    // The port it listens on, from its log: false when it did not say so in time.
    bool ReadPort() {
        using namespace std::chrono_literals;
        const std::string starting = "TCP listener (127.0.0.1:";
        return WaitFor(
            [&] {
                const std::string log = TextOf(log_);
                const std::size_t at = log.rfind(starting);
                if (at == std::string::npos) return false;
                port_ = std::atoi(log.c_str() + at + starting.size());
                return port_ > 0;
            },
            60s);
    }
    const std::filesystem::path& log() const { return log_; }

private:
    std::string Device() const {
        const std::string address = port_ > 0 ? "tcp://127.0.0.1:" + std::to_string(port_) : std::string("dynamic");
        return "<device id=\"" + id_ + "\" name=\"" + label_ + "\" compression=\"metadata\"><address>" + address +
               "</address></device>\n";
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

    std::string label_;
    std::filesystem::path home_, folder_, log_;
    std::string id_;
    int port_ = 0;
    std::unique_ptr<Process> process_;
};

// Two instances, "a" and "b", keeping `cloudA` and `cloudB` in step. A listens first; B,
// told where, dials it, also after B is stopped and started again.
struct SyncthingPair {
    SyncthingInstance a, b;

    SyncthingPair(const std::filesystem::path& root, const std::filesystem::path& cloudA,
                  const std::filesystem::path& cloudB)
        : a(root, "a", cloudA), b(root, "b", cloudB) {}

    // False when either could not be set up or started; Logs() then says why.
    bool Connect() {
        if (!a.Generate() || !b.Generate()) return false;
        a.ShareWith(b);
        a.Start();
        if (!a.ReadPort()) return false;
        b.ShareWith(a);
        b.Start();
        return a.running() && b.running();
    }
    std::string Logs() const {
        return "\n--- Syncthing a:\n" + TextOf(a.log()) + "\n--- Syncthing b:\n" + TextOf(b.log());
    }
};

}  // namespace bakehouse::testing
