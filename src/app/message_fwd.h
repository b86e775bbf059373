#pragma once

// Everything that can happen to the application, declared only: app/message.h defines it. A
// header that only names Message (a view's declaration, a task's type) includes this one, so
// that it is not rebuilt when a kind changes.
struct Message;
