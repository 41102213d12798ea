#!/usr/bin/env python3
"""Writes the small ONNX networks the policy tests run, and the benchmark's larger one.

    make_models.py                 the test fixtures, into this script's folder (committed)
    make_models.py --bench OUT     the network benchmark's network, into the file OUT
    make_models.py --step-bench OUT
                                   the policy step benchmark's network, into the file OUT

Needs the pinned onnx, numpy and protobuf of .deps/venv. Every network is opset 17 with IR
version 8, which ONNX Runtime 1.21 reads (it refuses IR versions newer than it knows), and every
random weight comes from a fixed seed, so a rerun writes the same bytes.
"""

import argparse
import pathlib

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 17
IR_VERSION = 8


def save(graph, path):
    model = helper.make_model(graph, producer_name="vorna-tests",
                              opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = IR_VERSION
    onnx.checker.check_model(model)
    onnx.save(model, str(path))


def tensor(name, dims):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, dims)


def identity(folder):
    """obs [1, 4] -> actions [1, 4], unchanged."""
    graph = helper.make_graph([helper.make_node("Identity", ["obs"], ["actions"])], "identity",
                              [tensor("obs", [1, 4])], [tensor("actions", [1, 4])])
    save(graph, folder / "identity.onnx")


def constant(folder):
    """obs [1, 21] -> actions [1, 3], all 7.5 whatever the input: the width of three joints'
    observation (3 * 3 + 12) in, one action per joint out."""
    zeros = numpy_helper.from_array(np.zeros((21, 3), np.float32), "zeros")
    bias = numpy_helper.from_array(np.full((3,), 7.5, np.float32), "bias")
    graph = helper.make_graph([helper.make_node("Gemm", ["obs", "zeros", "bias"], ["actions"])], "constant",
                              [tensor("obs", [1, 21])], [tensor("actions", [1, 3])], [zeros, bias])
    save(graph, folder / "constant.onnx")


def dense_layers(widths, batch, seed, name):
    """tanh(x W + b) between the given widths, linear last layer; weights from a fixed seed."""
    rng = np.random.default_rng(seed)
    nodes, initializers = [], []
    current = "obs"
    for i, (fan_in, fan_out) in enumerate(zip(widths[:-1], widths[1:])):
        weight = numpy_helper.from_array((rng.standard_normal((fan_in, fan_out)) / np.sqrt(fan_in)).astype(np.float32), f"w{i}")
        bias = numpy_helper.from_array((0.1 * rng.standard_normal(fan_out)).astype(np.float32), f"b{i}")
        initializers += [weight, bias]
        last = i == len(widths) - 2
        linear = "actions" if last else f"z{i}"
        nodes.append(helper.make_node("Gemm", [current, f"w{i}", f"b{i}"], [linear]))
        if not last:
            current = f"h{i}"
            nodes.append(helper.make_node("Tanh", [linear], [current]))
    return helper.make_graph(nodes, name, [tensor("obs", [batch, widths[0]])],
                             [tensor("actions", [batch, widths[-1]])], initializers)


def batched(folder):
    """obs [batch, 48] -> actions [batch, 12] with a symbolic batch dimension: the widths of a
    twelve-joint walking policy (3 * 12 + 12 in)."""
    save(dense_layers([48, 16, 12], "batch", 17, "batched"), folder / "batched.onnx")


def short_output(folder):
    """obs [1, 21] -> actions [1, 2], all 7.5: one action short of the three-joint policy that
    constant.onnx stands for."""
    zeros = numpy_helper.from_array(np.zeros((21, 2), np.float32), "zeros")
    bias = numpy_helper.from_array(np.full((2,), 7.5, np.float32), "bias")
    graph = helper.make_graph([helper.make_node("Gemm", ["obs", "zeros", "bias"], ["actions"])], "short_output",
                              [tensor("obs", [1, 21])], [tensor("actions", [1, 2])], [zeros, bias])
    save(graph, folder / "short_output.onnx")


def wrong_width(folder):
    """obs [1, 45] -> actions [1, 12]: three values short of a twelve-joint observation."""
    save(dense_layers([45, 12], 1, 45, "wrong_width"), folder / "wrong_width.onnx")


def matmul(folder):
    """a [2, 3] -> a . B with B = [[1, 2], [3, 4], [5, 6]], for the library check."""
    b = numpy_helper.from_array(np.array([[1, 2], [3, 4], [5, 6]], np.float32), "b")
    graph = helper.make_graph([helper.make_node("MatMul", ["a", "b"], ["y"])], "matmul",
                              [tensor("a", [2, 3])], [tensor("y", [2, 2])], [b])
    save(graph, folder / "matmul.onnx")


def tiny_batched(folder):
    """obs [batch, 8] -> actions [batch, 4] = obs . W with W[i][j] = (i - 2 j) / 8: a network small
    enough that a test computes its answer by hand."""
    w = np.array([[(i - 2 * j) / 8 for j in range(4)] for i in range(8)], np.float32)
    graph = helper.make_graph([helper.make_node("MatMul", ["obs", "w"], ["actions"])], "tiny_batched",
                              [tensor("obs", ["batch", 8])], [tensor("actions", ["batch", 4])],
                              [numpy_helper.from_array(w, "w")])
    save(graph, folder / "tiny_batched.onnx")


def bench(path):
    """obs [batch, 48] -> 256 -> 256 -> actions [batch, 12]: the size of a real walking policy."""
    save(dense_layers([48, 256, 256, 12], "batch", 256, "bench_mlp"), path)


def step_bench(path):
    """obs [1, 48] -> 256 -> 128 -> actions [1, 12]: a twelve-joint walking policy run one
    observation per control step."""
    save(dense_layers([48, 256, 128, 12], 1, 128, "step_bench_mlp"), path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--bench", type=pathlib.Path, help="write only the network benchmark's network to this file")
    parser.add_argument("--step-bench", type=pathlib.Path, help="write only the policy step benchmark's network to this file")
    args = parser.parse_args()
    if args.step_bench:
        args.step_bench.parent.mkdir(parents=True, exist_ok=True)
        step_bench(args.step_bench)
        return
    if args.bench:
        args.bench.parent.mkdir(parents=True, exist_ok=True)
        bench(args.bench)
        return
    folder = pathlib.Path(__file__).resolve().parent
    for make in (identity, constant, short_output, batched, wrong_width, matmul, tiny_batched):
        make(folder)


if __name__ == "__main__":
    main()
