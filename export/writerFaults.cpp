#include "export/writerFaults.h"

namespace {

struct armedFault {
    bool armed = false;
    writerOperation operation = writerOperation::addStyle;
    int callsLeft = 0;
};

// Everything runs on one thread, so a plain static serves.
armedFault fault;

} // namespace

void writerFaults::arm(writerOperation operation, int failingCall)
{
    fault = {true, operation, failingCall};
}

void writerFaults::disarm()
{
    fault = {};
}

bool writerFaults::strikes(writerOperation operation)
{
    if (!fault.armed || fault.operation != operation)
        return false;
    if (--fault.callsLeft > 0)
        return false;
    fault.armed = false;
    return true;
}
