#pragma once

// Shows the message of a link that failed to open in a box with the stop
// icon, captioned with the application title; a code without a message
// (0, and the errors of sending, reading and closing) shows nothing. Must
// not be called while the model's lock is held: the box waits for the user.
void ShowCommError(int commError);
