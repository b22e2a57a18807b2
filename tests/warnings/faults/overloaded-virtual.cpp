// SPDX-License-Identifier: MIT
// A function meant to override that hides the base's instead, for want of the same parameters.
struct Shape {
    virtual ~Shape();
    virtual void scale(int factor);
};

struct Square : Shape {
    void scale(double factor);
};
