// Cost of one read of 10 registers against the simulated drive: our master over
// TCP loopback and over a pseudo terminal, and a libmodbus master over the same
// kind of pseudo terminal for comparison.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>

#include "drivesim/drive_sim.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace {

constexpr uint16_t kFirst = 0x0100;
constexpr uint16_t kCount = 10;

void ReadLoop(benchmark::State& state, CTransportHolder& link) {
    uint8_t request[8];
    uint8_t reply[5 + 2 * kCount];
    BuildReadRegistersFrame(1, kFirst, kCount, request);
    for (auto _ : state) {
        if (link.CommandSend(request, 8, reply, sizeof reply) != ErrTypeReply) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_CommandSendTcp(benchmark::State& state) {
    drivesim::DriveSim sim;
    CTransportHolder link;
    link.m_remoteAddress.sin_family = AF_INET;
    link.m_remoteAddress.sin_port = htons(sim.StartTcp());
    link.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (!link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) {
        state.SkipWithError("no TCP link");
        return;
    }
    ReadLoop(state, link);
}
BENCHMARK(BM_CommandSendTcp)->UseRealTime();

void BM_CommandSendPty(benchmark::State& state) {
    drivesim::DriveSim sim;
    CTransportHolder link;
    const std::string path = sim.StartPty();
    if (!link.InitComm(path.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) {
        state.SkipWithError("no pty link");
        return;
    }
    ReadLoop(state, link);
}
BENCHMARK(BM_CommandSendPty)->UseRealTime();

void BM_LibmodbusMasterPty(benchmark::State& state) {
    drivesim::DriveSim sim;
    const std::string path = sim.StartPty();
    modbus_t* ctx = modbus_new_rtu(path.c_str(), 9600, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        state.SkipWithError("libmodbus master cannot open the pty");
        if (ctx) modbus_free(ctx);
        return;
    }
    uint16_t registers[kCount];
    for (auto _ : state) {
        if (modbus_read_registers(ctx, kFirst, kCount, registers) != kCount) {
            state.SkipWithError("libmodbus read failed");
            break;
        }
        benchmark::DoNotOptimize(registers);
    }
    state.SetItemsProcessed(state.iterations());
    modbus_close(ctx);
    modbus_free(ctx);
}
BENCHMARK(BM_LibmodbusMasterPty)->UseRealTime();

}  // namespace
