// Cost of one read of 10 registers, side by side with libmodbus: our master
// and a libmodbus master over a pseudo terminal to the simulated drive; our
// master over TCP loopback to the simulated drive (RTU frames), and a libmodbus
// master over TCP loopback to a libmodbus slave (its own Modbus TCP framing),
// the nearest thing libmodbus has. Each benchmark counts the requests its
// slave answered and fails when they are not one per iteration. Beside them,
// what an exchange with a drive that has gone away costs.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "drivesim/drive_sim.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace {

constexpr uint16_t kFirst = 0x0100;
constexpr uint16_t kCount = 10;

// Fails the benchmark unless its slave answered one request per iteration.
void CheckAnswered(benchmark::State& state, size_t answered) {
    if (state.error_occurred()) return;
    if (answered != static_cast<size_t>(state.iterations()) || answered == 0)
        state.SkipWithError("the slave did not answer one request per iteration");
    state.SetItemsProcessed(static_cast<int64_t>(answered));
}

void ReadLoop(benchmark::State& state, CTransportHolder& link, drivesim::DriveSim& sim) {
    uint8_t request[8];
    uint8_t reply[5 + 2 * kCount];
    BuildReadRegistersFrame(1, kFirst, kCount, request);
    sim.ClearLog();
    for (auto _ : state) {
        if (link.CommandSend(request, 8, reply, sizeof reply) != ErrTypeReply) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    CheckAnswered(state, sim.RequestLog().size());
}

// Writes of one register, the value changing each time, as a window's
// commands write.
void WriteLoop(benchmark::State& state, CTransportHolder& link, drivesim::DriveSim& sim) {
    uint8_t request[8];
    uint8_t reply[8];
    uint16_t value = 0;
    sim.ClearLog();
    for (auto _ : state) {
        BuildWriteRegisterFrame(1, kFirst, ++value, request);
        if (link.CommandSend(request, 8, reply, sizeof reply) != ErrTypeReply || reply[1] != 0x06) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    CheckAnswered(state, sim.RequestLog().size());
}

// Opens `link` to `sim` over TCP on 127.0.0.1; false, with the benchmark
// stopped, when that failed.
bool OpenTcp(benchmark::State& state, drivesim::DriveSim& sim, CTransportHolder& link) {
    link.m_remoteAddress.sin_family = AF_INET;
    link.m_remoteAddress.sin_port = htons(sim.StartTcp());
    link.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) return true;
    state.SkipWithError("no TCP link");
    return false;
}

void BM_CommandSendTcp(benchmark::State& state) {
    drivesim::DriveSim sim;
    CTransportHolder link;
    if (OpenTcp(state, sim, link)) ReadLoop(state, link, sim);
}
BENCHMARK(BM_CommandSendTcp)->UseRealTime();

void BM_WriteOneTcp(benchmark::State& state) {
    drivesim::DriveSim sim;
    CTransportHolder link;
    if (OpenTcp(state, sim, link)) WriteLoop(state, link, sim);
}
BENCHMARK(BM_WriteOneTcp)->UseRealTime();

// Opens `link` to `sim` over a pseudo terminal; false, with the benchmark
// stopped, when that failed.
bool OpenPty(benchmark::State& state, drivesim::DriveSim& sim, CTransportHolder& link) {
    const std::string path = sim.StartPty();
    if (link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) return true;
    state.SkipWithError("no pty link");
    return false;
}

void BM_CommandSendPty(benchmark::State& state) {
    drivesim::DriveSim sim;
    CTransportHolder link;
    if (OpenPty(state, sim, link)) ReadLoop(state, link, sim);
}
BENCHMARK(BM_CommandSendPty)->UseRealTime();

// What a drive that has gone away costs per exchange, with the programs'
// reply time-out and settle time: the time-out, then the quiet wait before the
// next request. One exchange times out before the loop, so that each measured
// one waits as every later one does.
void BM_SilentDriveExchangePty(benchmark::State& state) {
    drivesim::DriveSim sim;
    CTransportHolder link;
    if (!OpenPty(state, sim, link)) return;
    sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
    uint8_t request[8];
    uint8_t reply[5 + 2 * kCount];
    BuildReadRegistersFrame(1, kFirst, kCount, request);
    link.CommandSend(request, 8, reply, sizeof reply);
    sim.ClearLog();
    for (auto _ : state) {
        if (link.CommandSend(request, 8, reply, sizeof reply) != ErrTypeTimeout) {
            state.SkipWithError("the silent drive's exchange did not time out");
            break;
        }
    }
    CheckAnswered(state, sim.RequestLog().size());  // received, here: none is answered
}
BENCHMARK(BM_SilentDriveExchangePty)->UseRealTime()->Unit(benchmark::kMillisecond);

// Reads with a connected libmodbus master until the loop ends.
void LibmodbusReadLoop(benchmark::State& state, modbus_t* ctx) {
    uint16_t registers[kCount];
    for (auto _ : state) {
        if (modbus_read_registers(ctx, kFirst, kCount, registers) != kCount) {
            state.SkipWithError("libmodbus read failed");
            break;
        }
        benchmark::DoNotOptimize(registers);
    }
}

void BM_LibmodbusMasterPty(benchmark::State& state) {
    drivesim::DriveSim sim;
    const std::string path = sim.StartPty();
    modbus_t* ctx = modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        state.SkipWithError("libmodbus master cannot open the pty");
        if (ctx) modbus_free(ctx);
        return;
    }
    sim.ClearLog();
    LibmodbusReadLoop(state, ctx);
    CheckAnswered(state, sim.RequestLog().size());
    modbus_close(ctx);
    modbus_free(ctx);
}
BENCHMARK(BM_LibmodbusMasterPty)->UseRealTime();

// A libmodbus Modbus TCP slave on 127.0.0.1 serving one client, counting the
// requests it answered.
class LibmodbusTcpSlave {
public:
    LibmodbusTcpSlave() {
        m_ctx = modbus_new_tcp("127.0.0.1", 0);
        m_map = modbus_mapping_new(0, 0, 0x0200, 0);
        m_listener = m_ctx && m_map ? modbus_tcp_listen(m_ctx, 1) : -1;
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        if (m_listener >= 0 && getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
            m_port = ntohs(bound.sin_port);
        if (m_port != 0) m_thread = std::thread([this] { Serve(); });
    }
    ~LibmodbusTcpSlave() {
        // A client that never came: shutting the listener down ends the accept.
        if (m_listener >= 0) shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) close(m_listener);
        if (m_map) modbus_mapping_free(m_map);
        if (m_ctx) modbus_free(m_ctx);
    }
    LibmodbusTcpSlave(const LibmodbusTcpSlave&) = delete;
    LibmodbusTcpSlave& operator=(const LibmodbusTcpSlave&) = delete;

    uint16_t Port() const { return m_port; }
    // The requests answered, once the client has left.
    size_t AnsweredOnceLeft() {
        if (m_thread.joinable()) m_thread.join();
        return m_answered;
    }

private:
    // Until the client leaves.
    void Serve() {
        if (modbus_tcp_accept(m_ctx, &m_listener) < 0) return;
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        for (;;) {
            const int length = modbus_receive(m_ctx, query);
            if (length < 0) break;
            if (length > 0 && modbus_reply(m_ctx, query, length, m_map) > 0) ++m_answered;
        }
        modbus_close(m_ctx);
    }

    modbus_t* m_ctx = nullptr;
    modbus_mapping_t* m_map = nullptr;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::atomic<size_t> m_answered{0};
    std::thread m_thread;
};

void BM_LibmodbusMasterTcp(benchmark::State& state) {
    LibmodbusTcpSlave slave;
    modbus_t* ctx = slave.Port() ? modbus_new_tcp("127.0.0.1", slave.Port()) : nullptr;
    if (!ctx || modbus_connect(ctx) != 0) {
        state.SkipWithError("libmodbus master cannot reach its TCP slave");
        if (ctx) modbus_free(ctx);
        return;
    }
    LibmodbusReadLoop(state, ctx);
    modbus_close(ctx);
    modbus_free(ctx);
    CheckAnswered(state, slave.AnsweredOnceLeft());
}
BENCHMARK(BM_LibmodbusMasterTcp)->UseRealTime();

}  // namespace
