#!/usr/bin/env python3
"""Checks a recorded PindoEditor dataset with pyarrow, a reader independent of the recorder.

Usage: check_dataset.py <dataset folder>

Checks that every Parquet table opens with its documented schema, that meta/info.json and
meta/stats.json parse and their totals equal the tables, that each listed episode's rows lie at
dataset_from_index ... dataset_to_index of its data file, and that every path the data_path and
video_path templates give for the listed episodes exists. Every file under a data-file name must be
a complete Parquet file (a recording that was killed leaves its open file under a hidden name).

Prints "OK" and exits 0, or prints the first violation and exits 1.
"""
import json
import os
import re
import sys

import pyarrow.parquet as pq

EPISODE_COLUMNS = [
    ("episode_index", "int64"), ("chunk_index", "int64"), ("file_index", "int64"),
    ("data/chunk_index", "int64"), ("data/file_index", "int64"), ("length", "int64"),
    ("success", "bool"), ("dataset_from_index", "int64"), ("dataset_to_index", "int64"),
]
CAMERA_SUFFIXES = [("/chunk_index", "int64"), ("/file_index", "int64"),
                   ("/from_timestamp", "double"), ("/to_timestamp", "double")]
PANDAS_METADATA_LENGTH = 452
FEATURE_TYPES = {"int64": "int64", "float64": "double", "uint8": "uint8"}
DATA_FILE_NAME = re.compile(r"^file-\d{3,}\.parquet$")
CHUNK_NAME = re.compile(r"^chunk-\d{3,}$")


class Violation(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Violation(message)


def schema_of(table_file):
    return [(field.name, str(field.type)) for field in table_file.schema_arrow]


def open_parquet(path):
    try:
        return pq.ParquetFile(path)
    except Exception as error:  # pyarrow raises several types for damaged files
        raise Violation(f"{path}: not a complete Parquet file ({error})")


def read_json(path):
    expect(os.path.isfile(path), f"{path} is missing")
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except ValueError as error:
        raise Violation(f"{path} does not parse: {error}")


def feature_list_type(width):
    return f"fixed_size_list<element: double>[{width}]" if width > 0 else "list<element: double>"


def check_data_files_complete(root):
    """Every file named like a data file has its footer and opens."""
    data = os.path.join(root, "data")
    if not os.path.isdir(data):
        return
    for chunk in sorted(os.listdir(data)):
        folder = os.path.join(data, chunk)
        if not (CHUNK_NAME.match(chunk) and os.path.isdir(folder)):
            continue
        for name in sorted(os.listdir(folder)):
            if DATA_FILE_NAME.match(name):
                open_parquet(os.path.join(folder, name))


def check_info(info):
    for key in ("codebase_version", "total_tasks", "total_episodes", "total_frames", "fps", "hz",
                "chunks_size", "data_files_size_in_mb", "data_path", "splits", "features"):
        expect(key in info, f"info.json: no \"{key}\"")
    expect(info["splits"] == {"train": f"0:{info['total_episodes']}"}, f"info.json: splits {info['splits']}")
    features = info["features"]
    videos = [key for key, feature in features.items() if feature.get("dtype") == "video"]
    expect(not videos or "video_path" in info, "info.json: video features without a video_path")
    return videos


def feature_keys(features):
    """The nine table features in info.json's order: seven scalars, then action and state."""
    keys = [key for key, feature in features.items() if feature.get("dtype") != "video"]
    expect(len(keys) == 9, f"info.json: features {list(features)}")
    return keys


def data_columns(features):
    """The data tables' columns and Arrow types as info.json describes them, in table order."""
    index, entity, episode, frame, timestamp, task, flags, action, state = feature_keys(features)
    # The tables keep the timestamp right after the id.
    order = [index, entity, timestamp, episode, frame, task, flags]
    columns = [(key, FEATURE_TYPES[features[key]["dtype"]]) for key in order]
    columns += [(key, feature_list_type(features[key]["shape"][0])) for key in (action, state)]
    return columns, episode


def read_episodes(root, videos):
    expected = list(EPISODE_COLUMNS)
    for key in videos:
        expected += [(f"videos/{key}{suffix}", kind) for suffix, kind in CAMERA_SUFFIXES]
    folder = os.path.join(root, "meta", "episodes")
    rows = []
    if not os.path.isdir(folder):
        return rows
    for chunk in sorted(os.listdir(folder)):
        path = os.path.join(folder, chunk, "file-000.parquet")
        expect(CHUNK_NAME.match(chunk) and os.path.isfile(path), f"meta/episodes/{chunk}: no file-000.parquet")
        table_file = open_parquet(path)
        expect(schema_of(table_file) == expected, f"{path}: schema {schema_of(table_file)}, expected {expected}")
        table = table_file.read().to_pylist()
        for row in table:
            expect(f"chunk-{row['chunk_index']:03d}" == chunk, f"{path}: episode {row['episode_index']} of chunk {row['chunk_index']}")
        rows += table
    return rows


def check_episode_ranges(episodes):
    next_from = 0
    for row in episodes:
        name = f"episode {row['episode_index']}"
        expect(row["chunk_index"] == row["data/chunk_index"] and row["file_index"] == row["data/file_index"],
               f"{name}: data/chunk_index and data/file_index differ from chunk_index and file_index")
        expect(row["length"] >= 0, f"{name}: length {row['length']}")
        expect(row["dataset_from_index"] == next_from, f"{name}: dataset_from_index {row['dataset_from_index']}, expected {next_from}")
        expect(row["dataset_to_index"] == next_from + row["length"], f"{name}: dataset_to_index {row['dataset_to_index']}")
        next_from = row["dataset_to_index"]


def check_data_rows(root, info, episodes):
    columns, episode_key = data_columns(info["features"])
    index_key = columns[0][0]
    by_file = {}
    for row in episodes:
        if row["length"] > 0:
            path = info["data_path"].format(chunk_index=row["chunk_index"], file_index=row["file_index"])
            by_file.setdefault(path, []).append(row)
    for path, rows in by_file.items():
        full = os.path.join(root, path)
        expect(os.path.isfile(full), f"{path}: missing, listed for episode {rows[0]['episode_index']}")
        table_file = open_parquet(full)
        expect(schema_of(table_file) == columns, f"{path}: schema {schema_of(table_file)}, expected {columns}")
        table = table_file.read(columns=[index_key, episode_key]).to_pydict()
        expect(len(table[index_key]) == sum(row["length"] for row in rows),
               f"{path}: {len(table[index_key])} rows, its listed episodes have {sum(row['length'] for row in rows)}")
        where = {value: position for position, value in enumerate(table[index_key])}
        for row in rows:
            for index in range(row["dataset_from_index"], row["dataset_to_index"]):
                expect(index in where, f"{path}: no row with {index_key} {index} for episode {row['episode_index']}")
                found = table[episode_key][where[index]]
                expect(found == row["episode_index"], f"{path}: row {index} belongs to episode {found}, listed for {row['episode_index']}")


def check_videos(root, info, videos, episodes):
    for row in episodes:
        for key in videos:
            chunk = row[f"videos/{key}/chunk_index"]
            if chunk is None:
                continue
            path = info["video_path"].format(video_key=key, chunk_index=chunk, file_index=row[f"videos/{key}/file_index"])
            expect(os.path.isfile(os.path.join(root, path)), f"{path}: missing, listed for episode {row['episode_index']}")


def check_stats(root, info):
    stats = read_json(os.path.join(root, "meta", "stats.json"))
    features = info["features"]
    expect(list(stats) == ["action", "observation.state"], f"stats.json: blocks {list(stats)}")
    for block, key in zip(("action", "observation.state"), feature_keys(features)[7:]):
        values = stats[block]
        width = features[key]["shape"][0]
        count = values["count"]
        expect(isinstance(count, list) and len(count) == 1, f"stats.json: {block} count {count}")
        for name in ("min", "max", "mean", "std"):
            expect(len(values[name]) in (0, width), f"stats.json: {block} {name} has {len(values[name])} values for shape [{width}]")
        # Statistics cover every written row of a feature that has values.
        if values["min"]:
            expect(count[0] == info["total_frames"], f"stats.json: {block} count {count[0]}, total_frames {info['total_frames']}")


def check_tasks(root, info):
    path = os.path.join(root, "meta", "tasks.parquet")
    expect(os.path.isfile(path), "meta/tasks.parquet is missing")
    table_file = open_parquet(path)
    expect(schema_of(table_file) == [("task_index", "int64"), ("__index_level_0__", "string")], f"{path}: schema {schema_of(table_file)}")
    metadata = table_file.schema_arrow.metadata or {}
    pandas = metadata.get(b"pandas", b"")
    expect(len(pandas) == PANDAS_METADATA_LENGTH, f"{path}: pandas metadata of {len(pandas)} characters")
    json.loads(pandas)
    rows = table_file.metadata.num_rows
    expect(rows >= 1, f"{path}: no task")
    expect(rows == info["total_tasks"], f"{path}: {rows} tasks, info.json says {info['total_tasks']}")


def check(root):
    check_data_files_complete(root)
    info = read_json(os.path.join(root, "meta", "info.json"))
    videos = check_info(info)
    episodes = read_episodes(root, videos)
    episodes.sort(key=lambda row: row["dataset_from_index"])
    expect(len(episodes) == info["total_episodes"], f"{len(episodes)} listed episodes, info.json says {info['total_episodes']}")
    expect(sum(row["length"] for row in episodes) == info["total_frames"],
           f"listed episodes hold {sum(row['length'] for row in episodes)} rows, info.json says {info['total_frames']}")
    check_episode_ranges(episodes)
    check_data_rows(root, info, episodes)
    check_videos(root, info, videos, episodes)
    check_stats(root, info)
    check_tasks(root, info)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[2])
        return 2
    try:
        check(arguments[1])
    except Violation as violation:
        print(violation)
        return 1
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
