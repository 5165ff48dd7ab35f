#!/usr/bin/python3
"""Writes the reference data the analysis tests compare against, computed with
scipy:
- data/butterworth_reference.txt: Butterworth designs for the two-pass row
  filter;
- data/shape_reference.txt: the sampled Gaussian's response and the unsharp
  mask's target on a grid of frequencies, and notches from
  scipy.signal.iirnotch whose combined response has the asked -3 dB width.

Run once, by hand, after `apt-get install python3-scipy` (Debian's package):
    /usr/bin/python3 tests/analysis/make_reference.py
The test suite reads only the committed text file and never needs scipy.

For each case the single-pass cutoff is found numerically: the cutoff f1
handed to scipy.signal.butter for which the combined response |H(F)|^2 of a
forward and a backward pass equals 1/sqrt(2) (-3 dB) at the asked cutoff F.
This checks the closed-form relation the C++ code uses instead of repeating
it. The tests compare coefficients within 1e-9 (absolute).

The Gaussian's response comes from the kernel itself, g[n] = exp(-n^2 /
(2 sigma^2)) normalised to sum 1, through scipy.signal.freqz, not from a
formula for it. A notch's single-pass width is found numerically too: the Q
handed to iirnotch for which the two -3 dB crossings of the combined response
|H|^2 lie `width` apart.
"""

import math
import os

import numpy as np
from scipy import optimize, signal

CUTOFFS = (0.02, 0.05, 0.1, 0.2, 0.3, 0.4, 0.45)
TYPES = ("lowpass", "highpass")
ORDERS = (1, 2, 3)


def combined_gain(b, a, frequency):
    _, h = signal.freqz(b, a, worN=[2.0 * math.pi * frequency])
    return abs(h[0]) ** 2


def design(kind, order, single_pass_cutoff):
    # scipy normalises the cutoff to Nyquist: 0.5 cycles per pixel is 1.
    return signal.butter(order, 2.0 * single_pass_cutoff, btype=kind)


def single_pass_cutoff(kind, order, cutoff):
    def miss(f1):
        b, a = design(kind, order, f1)
        return combined_gain(b, a, cutoff) - 1.0 / math.sqrt(2.0)

    return optimize.brentq(miss, 1e-6, 0.5 - 1e-6, xtol=1e-15, rtol=1e-15, maxiter=500)


def padded(values):
    out = np.zeros(4)
    out[: len(values)] = values
    return out


SHAPE_POINTS = 65  # frequencies 0.5 * i / 64
GAUSSIAN_SIGMAS = (0.7, 1.0, 1.3, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0)
SHARPEN_CASES = ((0.25, 1.0), (0.5, 1.0), (0.5, 1.5), (1.0, 1.25), (1.0, 2.0), (1.5, 1.75),
                 (2.0, 1.0), (2.0, 2.0))  # (amount, sigma)
NOTCH_CASES = ((0.2652, 0.02), (0.2652, 0.005), (0.2652, 0.001), (0.1, 0.05), (0.03, 0.01),
               (0.45, 0.002), (0.25, 0.1))  # (frequency, width), cycles per pixel


def shape_frequencies():
    return [0.5 * i / (SHAPE_POINTS - 1) for i in range(SHAPE_POINTS)]


def gaussian_response(sigma):
    reach = int(math.ceil(12.0 * sigma)) + 1
    n = np.arange(-reach, reach + 1)
    g = np.exp(-(n.astype(float) ** 2) / (2.0 * sigma * sigma))
    g /= g.sum()
    w = 2.0 * math.pi * np.array(shape_frequencies())
    _, h = signal.freqz(g, worN=w)
    # The kernel starts at -reach: undo that delay to get the real response.
    return np.real(h * np.exp(1j * w * reach))


def notch_edges(frequency, q):
    b, a = signal.iirnotch(2.0 * frequency, q)

    def miss(f):
        return combined_gain(b, a, f) - 1.0 / math.sqrt(2.0)

    low = optimize.brentq(miss, 1e-9, frequency, xtol=1e-15, rtol=1e-15, maxiter=500)
    high = optimize.brentq(miss, frequency, 0.5 - 1e-9, xtol=1e-15, rtol=1e-15, maxiter=500)
    return low, high


def notch(frequency, width):
    def miss(q):
        low, high = notch_edges(frequency, q)
        return (high - low) - width

    guess = frequency / width
    q = optimize.brentq(miss, 0.5 * guess, 20.0 * guess, xtol=1e-14, rtol=1e-15, maxiter=500)
    b, a = signal.iirnotch(2.0 * frequency, q)
    low, high = notch_edges(frequency, q)
    # iirnotch's Q is the frequency over the single pass's -3 dB width.
    return frequency / q, b, a, low, high


def shape_lines():
    lines = [
        "# gaussian sigma G(f_0) .. G(f_64), f_i = 0.5 i / 64",
        "# sharpen amount sigma 1 + amount (1 - G(f_i)) for the same f_i",
        "# notch frequency width single_pass_width b0 b1 b2 a0 a1 a2 low_edge high_edge",
        "# from tests/analysis/make_reference.py (scipy.signal.freqz, scipy.signal.iirnotch); do not edit",
    ]
    for sigma in GAUSSIAN_SIGMAS:
        lines.append(" ".join(["gaussian", repr(sigma)] + ["%.17g" % v for v in gaussian_response(sigma)]))
    for amount, sigma in SHARPEN_CASES:
        target = 1.0 + amount * (1.0 - gaussian_response(sigma))
        lines.append(" ".join(["sharpen", repr(amount), repr(sigma)] + ["%.17g" % v for v in target]))
    for frequency, width in NOTCH_CASES:
        single, b, a, low, high = notch(frequency, width)
        fields = ["notch", repr(frequency), repr(width), "%.17g" % single]
        fields += ["%.17g" % v for v in list(b) + list(a) + [low, high]]
        lines.append(" ".join(fields))
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "data", "shape_reference.txt"), "w") as out:
        out.write("\n".join(shape_lines()) + "\n")
    path = os.path.join(here, "data", "butterworth_reference.txt")
    lines = [
        "# type order cutoff single_pass_cutoff b0 b1 b2 b3 a0 a1 a2 a3",
        "# from tests/analysis/make_reference.py (scipy.signal.butter); do not edit",
    ]
    for kind in TYPES:
        for order in ORDERS:
            for cutoff in CUTOFFS:
                f1 = single_pass_cutoff(kind, order, cutoff)
                b, a = design(kind, order, f1)
                fields = [kind, str(order), repr(cutoff), "%.17g" % f1]
                fields += ["%.17g" % v for v in padded(b)]
                fields += ["%.17g" % v for v in padded(a)]
                lines.append(" ".join(fields))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
