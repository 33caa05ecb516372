#pragma once

// One link to the meters: a serial line, a USB virtual serial port or a TCP
// connection.
class CCommChannel
{
};
