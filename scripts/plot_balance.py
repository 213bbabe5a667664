#!/usr/bin/python3
"""Draws the difficulty curve from the balance report's CSV as a PNG.

    plot_balance.py balance.csv curve.png [--with-shop shop.csv]

Win rate per level (left axis) and the median time to win with its 90th
percentile (right axis); a second CSV, from a run with --shop, adds its own
win-rate line.
"""
import argparse
import csv
import sys

try:
    import matplotlib
except ImportError:
    sys.exit("plot_balance.py: matplotlib is missing; bash scripts/balance.sh installs it")
matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows or "win_rate" not in rows[0]:
        sys.exit(f"plot_balance.py: {path} is not a balance report CSV")
    return rows


def number(text):
    return float(text) if text else float("nan")


def main():
    parser = argparse.ArgumentParser(description="Draw the balance report's difficulty curve.")
    parser.add_argument("csv")
    parser.add_argument("png")
    parser.add_argument("--with-shop", help="a second report, played with the shopping policy")
    parser.add_argument("--title", default="zombie-arena: difficulty curve (human-like bot)")
    args = parser.parse_args()

    rows = read(args.csv)
    levels = [int(r["level"]) for r in rows]
    fig, wins = plt.subplots(figsize=(10, 5.2), dpi=110)
    times = wins.twinx()

    median = [number(r["median_time_s"]) for r in rows]
    p90 = [number(r["p90_time_s"]) for r in rows]
    times.bar(levels, median, width=0.6, color="#9ab7d3", alpha=0.55, label="median time to win")
    times.errorbar(levels, median, yerr=[[0] * len(levels), [max(0.0, b - a) for a, b in zip(median, p90)]],
                   fmt="none", ecolor="#5b7fa3", capsize=2, lw=1, label="90th percentile")
    times.axhspan(40, 180, color="#9ab7d3", alpha=0.08)
    times.set_ylabel("seconds to win")
    times.set_ylim(0, max([v for v in p90 if v == v] + [200]) * 1.1)

    wins.plot(levels, [100 * number(r["win_rate"]) for r in rows], "o-", color="#c0392b", lw=2,
              label="win rate, no upgrades", zorder=5)
    if args.with_shop:
        shop = read(args.with_shop)
        wins.plot([int(r["level"]) for r in shop], [100 * number(r["win_rate"]) for r in shop], "s--",
                  color="#27ae60", lw=1.6, label="win rate, buying upgrades", zorder=5)
    wins.set_zorder(times.get_zorder() + 1)
    wins.patch.set_visible(False)
    wins.set_ylim(0, 105)
    wins.set_ylabel("win rate (%)")
    wins.set_xlabel("level")
    wins.set_xticks(levels)
    wins.tick_params(axis="x", labelsize=8)
    wins.grid(axis="y", alpha=0.3)
    handles = wins.get_legend_handles_labels()[0] + times.get_legend_handles_labels()[0]
    labels = wins.get_legend_handles_labels()[1] + times.get_legend_handles_labels()[1]
    wins.legend(handles, labels, loc="upper center", bbox_to_anchor=(0.5, -0.13), ncol=4, fontsize=8, frameon=False)
    wins.set_title(args.title)
    fig.tight_layout()
    fig.savefig(args.png)


if __name__ == "__main__":
    main()
