// A session manager of the X Session Management Protocol, just enough for the end-to-end suite to
// log a program out as a desktop's session manager does (xfce4-session, ksmserver, gnome-session
// for X clients): the program connects through libSM, as every Qt program on X does when
// SESSION_MANAGER names a manager.
//
//   xsmp_manager
//
// It first prints "listening ADDRESS" (the value for SESSION_MANAGER), then one line for each
// message a client sends: "registered", "interact-request", "interact-done cancel=0|1",
// "save-yourself-done success=0|1", "closed". Each line it reads on its standard input sends the
// last client that registered a message: "logout" (SaveYourself: global and local, shutdown,
// any interaction), "logout-without-asking" (the same, no interaction), "cancelled"
// (ShutdownCancelled), "die" (Die). It ends at the end of its input.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

SmsConn g_client = nullptr;
std::vector<IceConn> g_connections;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Anyone on this computer may connect: the manager lives only as long as one test.
Bool anyHost(char* /*hostName*/) {
    return True;
}

// ICE's own handler ends the process on the first broken connection.
void ignoreIoError(IceConn /*connection*/) {}

Status registerClient(SmsConn connection, SmPointer, char* previousId) {
    char* id = SmsGenerateClientID(connection);
    const Status replied = SmsRegisterClientReply(connection, id);
    std::free(id);
    std::free(previousId);
    g_client = connection;
    say("registered");
    return replied;
}

void interactRequest(SmsConn connection, SmPointer, int /*dialogType*/) {
    say("interact-request");
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer, Bool cancelShutdown) {
    say(std::string("interact-done cancel=") + (cancelShutdown ? "1" : "0"));
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void saveYourselfPhase2Request(SmsConn connection, SmPointer) {
    SmsSaveYourselfPhase2(connection);
}

void saveYourselfDone(SmsConn, SmPointer, Bool success) {
    say(std::string("save-yourself-done success=") + (success ? "1" : "0"));
}

void closeConnection(SmsConn connection, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    if (connection == g_client)
        g_client = nullptr;
    SmsCleanUp(connection);
    say("closed");
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer) {
    SmsReturnProperties(connection, 0, nullptr);
}

Status newClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char** /*failureReason*/) {
    std::memset(callbacks, 0, sizeof *callbacks);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

void command(const std::string& line) {
    if (!g_client) {
        say("error no client");
        return;
    }
    if (line == "logout")
        SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleAny, False);
    else if (line == "logout-without-asking")
        SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleNone, False);
    else if (line == "cancelled")
        SmsShutdownCancelled(g_client);
    else if (line == "die")
        SmsDie(g_client);
    else
        say("error unknown command " + line);
}

void dropConnection(IceConn connection) {
    IceSetShutdownNegotiation(connection, False);
    IceCloseConnection(connection);
    std::erase(g_connections, connection);
}

} // namespace

int main() {
    char error[256] = "";
    IceSetIOErrorHandler(ignoreIoError);
    if (!SmsInitialize("Tarnwick tests", "1.0", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "xsmp_manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
        std::fprintf(stderr, "xsmp_manager: cannot listen: %s\n", error);
        return 1;
    }
    // The local socket alone: nothing outside this computer is to reach a test.
    std::string address;
    for (int i = 0; i < count; ++i) {
        IceSetHostBasedAuthProc(listeners[i], anyHost);
        char* id = IceGetListenConnectionString(listeners[i]);
        if (address.empty() &&
            (std::strncmp(id, "local/", 6) == 0 || std::strncmp(id, "unix/", 5) == 0))
            address = id;
        std::free(id);
    }
    if (address.empty()) {
        char* all = IceComposeNetworkIdList(count, listeners);
        address = all;
        std::free(all);
    }
    say("listening " + address);

    std::string input;
    for (;;) {
        std::vector<pollfd> watched;
        watched.push_back({0, POLLIN, 0});
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : g_connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;

        if (watched[0].revents) {
            char chunk[256];
            const ssize_t got = read(0, chunk, sizeof chunk);
            if (got <= 0)
                break;
            input.append(chunk, static_cast<std::size_t>(got));
            for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
                command(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!watched[1 + i].revents)
                continue;
            IceAcceptStatus accepted;
            IceConn connection = IceAcceptConnection(listeners[i], &accepted);
            if (!connection)
                continue;
            while (IceConnectionStatus(connection) == IceConnectPending)
                if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError)
                    break;
            if (IceConnectionStatus(connection) == IceConnectAccepted)
                g_connections.push_back(connection);
            else
                IceCloseConnection(connection);
        }
        const std::vector<IceConn> connections = g_connections;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (!watched[1 + count + i].revents)
                continue;
            if (IceProcessMessages(connections[i], nullptr, nullptr) != IceProcessMessagesSuccess)
                dropConnection(connections[i]);
        }
    }
    IceFreeListenObjs(count, listeners);
    return 0;
}
