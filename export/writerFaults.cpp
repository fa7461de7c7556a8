/*
 * Holds one armed fault and two steps in static state; the fault is spent once it strikes, while a
 * step runs at each call until replaced or disarmed.
 */
#include "export/writerFaults.h"

namespace {

struct armedFault {
    bool armed = false;
    writerOperation operation = writerOperation::addStyle;
    int callsLeft = 0;
};

// Everything runs on one thread, so a plain static serves.
armedFault fault;
std::function<void()> writtenStep;
std::function<void()> checkingStep;

} // namespace

void writerFaults::arm(writerOperation operation, int failingCall)
{
    fault = {true, operation, failingCall};
}

void writerFaults::disarm()
{
    fault = {};
    writtenStep = nullptr;
    checkingStep = nullptr;
}

void writerFaults::onWritten(std::function<void()> step)
{
    writtenStep = std::move(step);
}

void writerFaults::onChecking(std::function<void()> step)
{
    checkingStep = std::move(step);
}

void writerFaults::written()
{
    if (writtenStep)
        writtenStep();
}

void writerFaults::checking()
{
    if (checkingStep)
        checkingStep();
}

bool writerFaults::strikes(writerOperation operation)
{
    if (!fault.armed || fault.operation != operation)
        return false;
    // Only calls of the armed operation count down: armed with 3, callsLeft goes 2, 1, 0 and the
    // third call fails.
    if (--fault.callsLeft > 0)
        return false;
    // One strike per arming, so later calls pass until arm runs again.
    fault.armed = false;
    return true;
}
