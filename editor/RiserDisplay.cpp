#include "RiserDisplay.h"

#include "PluginProcessor.h"

RiserDisplay::RiserDisplay (ZereRiserProcessor& p) : processor (p)
{
    startTimerHz (30);
}

RiserDisplay::~RiserDisplay() = default;

void RiserDisplay::timerCallback()
{
    progress = processor.sweepPosition.load();
}
