using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using System.Threading;
using Vorna;

namespace NetCallsTests
{
	// A server and two clients driven by the native test between scene steps. Every event is written
	// to one log, in the order the scripts saw it, together with whether it ran on the thread that
	// set the scenario up (the main thread).
	public static class Scenario
	{
		static NetServer s_Server;
		static NetClient s_First, s_Second;
		static readonly List<uint> s_ClientIDs = new List<uint>();
		static readonly List<string> s_Log = new List<string>();
		static int s_MainThread;
		static int s_OffThread;

		static void Record(string line)
		{
			if (Thread.CurrentThread.ManagedThreadId != s_MainThread)
				s_OffThread++;
			s_Log.Add(line);
		}

		static string Text(byte[] data) { return Encoding.UTF8.GetString(data); }

		static long NativeOf(object owner)
		{
			FieldInfo field = owner.GetType().GetField("m_Native", BindingFlags.NonPublic | BindingFlags.Instance);
			return ((IntPtr)field.GetValue(owner)).ToInt64();
		}

		// Starts the server on port 0; returns its native handle so the test can read the port.
		public static long Begin()
		{
			s_MainThread = Thread.CurrentThread.ManagedThreadId;
			s_OffThread = 0;
			s_Log.Clear();
			s_ClientIDs.Clear();
			s_Server = new NetServer();
			s_Server.ClientConnected += id => { s_ClientIDs.Add(id); Record("server: connected " + s_ClientIDs.IndexOf(id)); };
			s_Server.ClientDisconnected += id => Record("server: disconnected " + s_ClientIDs.IndexOf(id));
			s_Server.DataReceived += (id, data) => Record("server: from " + s_ClientIDs.IndexOf(id) + " " + Text(data));
			s_Server.Start(0);
			return NativeOf(s_Server);
		}

		// Creates and connects both clients; returns the first one's status right after (2).
		public static int ConnectClients(int port)
		{
			s_First = new NetClient();
			s_Second = new NetClient();
			s_First.DataReceived += data => Record("first: " + Text(data));
			s_Second.DataReceived += data => Record("second: " + Text(data));
			int before = (int)s_First.Status;
			s_First.ConnectToServer("127.0.0.1:" + port);
			int after = (int)s_First.Status;
			// One client at a time, so the server's ids follow the clients' order.
			return before * 10 + after;
		}

		public static void ConnectSecond(int port) { s_Second.ConnectToServer("127.0.0.1:" + port); }

		public static int ConnectedCount()
		{
			int count = 0;
			if (s_First != null && s_First.Status == NetConnectionStatus.Connected) count++;
			if (s_Second != null && s_Second.Status == NetConnectionStatus.Connected) count++;
			return count * 10 + s_ClientIDs.Count;
		}

		public static void Exchange()
		{
			s_First.SendString("one");
			s_First.SendBuffer(Encoding.UTF8.GetBytes("two"));
			s_Second.SendString("three");
			s_Server.SendStringToAllClients("all but first", s_ClientIDs[0], true);
			s_Server.SendStringToAllClients("unreliable", 0, false);
			s_Server.SendBufferToAllClients(Encoding.UTF8.GetBytes("buffer"));
		}

		public static string Describe(int index) { return s_Server.GetClientDescription(s_ClientIDs[index]); }

		public static void DisconnectSecond() { s_Second.Disconnect(); }

		// Stops and frees everything; returns the status the disconnected client ends with (0).
		public static int End()
		{
			int status = (int)s_Second.Status;
			s_Server.Stop();
			s_First.Dispose();
			s_Second.Dispose();
			s_Server.Dispose();
			return status;
		}

		public static int LogCount() { return s_Log.Count; }
		public static int OffThreadCount() { return s_OffThread; }
		public static string Log() { return string.Join("\n", s_Log); }
	}

	// A receiver the native tests hand to the calls directly: it writes each call it gets, with its
	// arguments, to a log the test takes.
	public class Recorder
	{
		readonly List<string> m_Log = new List<string>();
		readonly int m_MainThread = Thread.CurrentThread.ManagedThreadId;
		readonly string m_Name;

		public Recorder(string name) { m_Name = name; }

		void Add(string line)
		{
			string thread = Thread.CurrentThread.ManagedThreadId == m_MainThread ? "" : " (off the main thread)";
			m_Log.Add(m_Name + " " + line + thread);
		}

		static string Show(byte[] data) { return data.Length + " [" + Encoding.UTF8.GetString(data) + "]"; }

		void OnDataReceivedInternal(ulong value, uint clientID, byte[] data) { Add("data " + value + " " + clientID + " " + Show(data)); }
		void OnClientConnectedInternal(ulong value, uint clientID) { Add("connected " + value + " " + clientID); }
		void OnClientDisconnectedInternal(ulong value, uint clientID) { Add("disconnected " + value + " " + clientID); }
		void OnConsoleMessageInternal(ulong value, string message) { Add("console " + value + " " + message); }
		void OnDataReceivedInternal(ulong tag, byte[] data) { Add("data " + tag + " " + Show(data)); }

		public string Take()
		{
			string text = string.Join("\n", m_Log);
			m_Log.Clear();
			return text;
		}
	}

	// Counts what a server receives: messages, bytes and the sum of all bytes.
	public class Tally
	{
		int m_Count;
		long m_Bytes, m_Sum;

		void OnDataReceivedInternal(ulong value, uint clientID, byte[] data)
		{
			m_Count++;
			m_Bytes += data.Length;
			foreach (byte b in data)
				m_Sum += b;
		}
		void OnClientConnectedInternal(ulong value, uint clientID) { }
		void OnClientDisconnectedInternal(ulong value, uint clientID) { }

		public int Count() { return m_Count; }
		public long Bytes() { return m_Bytes; }
		public long Sum() { return m_Sum; }
	}
}
