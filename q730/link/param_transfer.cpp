#include "q730/link/param_transfer.h"

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/link/transfer_engine.h"

CParamTransfer::CParamTransfer(DriveSession& session) : m_session(session) {}

CParamTransfer::~CParamTransfer() = default;

bool CParamTransfer::Dispatch(const GroupTransfer& transfer, const GroupValues& values, int station) {
    return Write(WritePlanFor(transfer, m_session.State().controlMode), transfer, values, station);
}

bool CParamTransfer::Write(const WritePlan* plan, const GroupTransfer& transfer, const GroupValues& values,
                           int station) {
    return plan ? RunGroupWrite(m_session, transfer, *plan, values, station) : WriteNothing(values, station);
}

bool CParamTransfer::WriteNothing(const GroupValues&, int) {
    return true;
}

bool CParamTransfer::ReadGroup00(int station) {
    return RunGroupRead(m_session, Group00Transfer(), station);
}

bool CParamTransfer::ReadGroup01(int station) {
    return RunGroupRead(m_session, Group01Transfer(), station);
}

bool CParamTransfer::ReadGroup02(int station) {
    return RunGroupRead(m_session, Group02Transfer(), station);
}

bool CParamTransfer::ReadGroup03(int station) {
    return RunGroupRead(m_session, Group03Transfer(), station);
}

bool CParamTransfer::ReadGroup04(int station) {
    return RunGroupRead(m_session, Group04Transfer(), station);
}

bool CParamTransfer::ReadGroup05(int station) {
    return RunGroupRead(m_session, Group05Transfer(), station);
}

bool CParamTransfer::ReadGroup06(int station) {
    return RunGroupRead(m_session, Group06Transfer(), station);
}

bool CParamTransfer::WriteGroup00(const GroupValues& values, int station) {
    return Dispatch(Group00Transfer(), values, station);
}

bool CParamTransfer::WriteGroup01(const GroupValues& values, int station) {
    return Dispatch(Group01Transfer(), values, station);
}

bool CParamTransfer::WriteGroup01Ctrl0(const GroupValues& values, int station) {
    return Write(Group01Transfer().mode0, Group01Transfer(), values, station);
}

bool CParamTransfer::WriteGroup01Ctrl2(const GroupValues& values, int station) {
    return Write(Group01Transfer().mode2, Group01Transfer(), values, station);
}

bool CParamTransfer::WriteGroup01Ctrl5(const GroupValues& values, int station) {
    return Write(Group01Transfer().mode5, Group01Transfer(), values, station);
}

bool CParamTransfer::WriteGroup02(const GroupValues& values, int station) {
    return Dispatch(Group02Transfer(), values, station);
}

bool CParamTransfer::WriteGroup02Ctrl0(const GroupValues& values, int station) {
    return Write(Group02Transfer().mode0, Group02Transfer(), values, station);
}

bool CParamTransfer::WriteGroup02Ctrl2(const GroupValues& values, int station) {
    return Write(Group02Transfer().mode2, Group02Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03(const GroupValues& values, int station) {
    return Dispatch(Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03Ctrl0(const GroupValues& values, int station) {
    return Write(Group03Transfer().mode0, Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03Ctrl2(const GroupValues& values, int station) {
    return Write(Group03Transfer().mode2, Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup03Ctrl5(const GroupValues& values, int station) {
    return Write(Group03Transfer().mode5, Group03Transfer(), values, station);
}

bool CParamTransfer::WriteGroup04(const GroupValues& values, int station) {
    return Dispatch(Group04Transfer(), values, station);
}

bool CParamTransfer::WriteGroup05(const GroupValues& values, int station) {
    return Dispatch(Group05Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06(const GroupValues& values, int station) {
    return Dispatch(Group06Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06Ctrl0(const GroupValues& values, int station) {
    return Write(Group06Transfer().mode0, Group06Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06Ctrl2(const GroupValues& values, int station) {
    return Write(Group06Transfer().mode2, Group06Transfer(), values, station);
}

bool CParamTransfer::WriteGroup06Ctrl5(const GroupValues& values, int station) {
    return Write(Group06Transfer().mode5, Group06Transfer(), values, station);
}
